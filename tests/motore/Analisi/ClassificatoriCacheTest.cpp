/*
 * Checks the cache classifiers on temporary folders and made-up path lists: which web and service
 * caches are found, which are in use, and which files are old enough to list. A test builds a
 * small tree where one is needed, calls the function and compares the whole list of paths, so one
 * path too many fails like one missing. The web cache and old file lists are sorted first, which
 * leaves their order free to change. File ages come from invecchia, not from waiting.
 */
#include "motore/Analisi/ClassificatoriCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "motore/Analisi/TabelleSorgenti.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// Sets both access and modification time back by the given hours, counted from now; a fraction of
// an hour is kept down to the second.
void invecchia(const fs::path& p, double ore) {
    const time_t t = ::time(nullptr) - static_cast<time_t>(ore * 3600);
    utimbuf u{t, t};
    ::utime(p.c_str(), &u);
}

TEST(ClassificatoriCache, cacheWebNellApp) {
    CartellaTemporanea t;
    const fs::path r = t / "Cache";   // the root itself is never returned
    // Two of these must stay out of the result: y/completed, whose parent is not Crashpad, and
    // 1/2/3/4/Cache, which lies five levels down while a/b/Cache at three is found.
    for (const char* d : {"a/b/Cache", "Code Cache/js", "x/Crashpad/completed", "y/completed", "1/2/3/4/Cache",
                          "GPUCache"})
        fs::create_directories(r / d);
    auto trovate = trovaCacheWebInApp(r.string());
    std::sort(trovate.begin(), trovate.end());
    EXPECT_EQ(trovate, (std::vector<std::string>{(r / "Code Cache").string(), (r / "GPUCache").string(),
                                                 (r / "a/b/Cache").string(), (r / "x/Crashpad/completed").string()}));
    EXPECT_TRUE(trovaCacheWebInApp((t / "manca").string()).empty());
}

TEST(ClassificatoriCache, nomiDiApple) {
    EXPECT_TRUE(nomeDiApple("com.apple.Safari"));
    EXPECT_TRUE(nomeDiApple("GROUP.COM.APPLE.notes"));
    // A plain name is an app's own here, whatever service of the other system shares it.
    EXPECT_FALSE(nomeDiApple("Dock"));
    EXPECT_FALSE(nomeDiApple("icloud"));
    // The prefix has to end at a dot, or other vendors' names that merely begin alike would pass.
    EXPECT_FALSE(nomeDiApple("com.applesauce"));
    EXPECT_FALSE(nomeDiApple("com.esempio.app"));
    // Exact table sizes: an entry added or removed must change its number here too.
    EXPECT_EQ(cacheStrumentiConsigliate().size(), 23u);
    EXPECT_EQ(cacheAppConosciute().size(), 11u);
    EXPECT_EQ(cacheStrumentiConosciuti().size(), 22u);
    EXPECT_EQ(nomiCacheWeb().size(), 14u);
    EXPECT_EQ(indiziServizi().size(), 36u);
    EXPECT_TRUE(std::regex_search("ShipIt", regexAggiornatori()));
    EXPECT_TRUE(std::regex_search("app.update", regexAggiornatori()));
    EXPECT_FALSE(std::regex_search("updates.log", regexAggiornatori()));
    EXPECT_TRUE(std::regex_match("com.Esempio.app", regexIdBundle()));
    EXPECT_FALSE(std::regex_match("esempio.app", regexIdBundle()));
}

TEST(ClassificatoriCache, cacheDeiServizi) {
    CartellaTemporanea t;
    const fs::path caches = t / "Library/Caches";
    scriviFile(caches / "com.apple.iconservices/x", std::string(8192, 'i'));
    scriviFile(caches / "com.esempio.app/y", std::string(4096, 'e'));
    EXPECT_GT(pesaCacheServizi({caches.string()}), 8192);
    EXPECT_EQ(pesaCacheServizi({caches.string() + "/"}), 0);
    // The caches root is replaced by its children that are not Apple's, while a path that is no
    // such root passes through unchanged.
    EXPECT_EQ(trovaCacheServizi({caches.string(), "/altro"}),
              (std::vector<std::string>{(caches / "com.esempio.app").string(), "/altro"}));
}

TEST(ClassificatoriCache, cacheInUso) {
    CartellaTemporanea t;
    scriviFile(t / "db", std::string(4096, 'd'));
    scriviFile(t / "cartella/f", std::string(4096, 'f'));
    const std::string db = (t / "db").string(), cartella = (t / "cartella").string();
    // No open file names db, yet it counts as in use beside its listed -wal; the suffix matches in
    // capitals too. An open file inside cartella holds the folder, but cartella2x must not hold
    // cartella2, so a bare prefix comparison is not enough.
    const auto s = separaCacheInUso({db, db + "-wal", "/x/LOG-WAL", cartella, "/y/cartella2", "/z/libero"},
                                    {cartella + "/f", "/y/cartella2x/f"});
    EXPECT_EQ(s.inUso, (std::vector<std::string>{db, db + "-wal", "/x/LOG-WAL", cartella}));
    EXPECT_EQ(s.libere, (std::vector<std::string>{"/y/cartella2", "/z/libero"}));
    EXPECT_GE(s.byteInUso, 8192);
    const auto vuota = separaCacheInUso({}, {});
    EXPECT_TRUE(vuota.inUso.empty() && vuota.libere.empty() && vuota.byteInUso == 0);
}

TEST(ClassificatoriCache, fileVecchi) {
    CartellaTemporanea t;
    scriviFile(t / "vecchio.log", "v");
    scriviFile(t / "nuovo.log", "n");
    scriviFile(t / "rapporto.IPS", "r");
    scriviFile(t / "salta/vecchio.log", "s");
    invecchia(t / "vecchio.log", 25);
    invecchia(t / "nuovo.log", 23);
    invecchia(t / "rapporto.IPS", 48);
    invecchia(t / "salta/vecchio.log", 48);
    // The limit is one day: 25 hours is listed, 23 is not. The copy under salta is 48 hours old
    // and drops out through the excluded folder alone.
    auto tutti = fileVecchiIn(t.percorso().string(), 1, std::nullopt, (t / "salta").string());
    std::sort(tutti.percorsi.begin(), tutti.percorsi.end());
    EXPECT_EQ(tutti.percorsi, (std::vector<std::string>{(t / "rapporto.IPS").string(), (t / "vecchio.log").string()}));
    const auto ips = fileVecchiIn(t.percorso().string(), 1, std::vector<std::string>{".ips"});
    EXPECT_EQ(ips.percorsi, std::vector<std::string>{(t / "rapporto.IPS").string()});
    EXPECT_GT(ips.byte, 0);
    EXPECT_TRUE(fileVecchiIn((t / "manca").string(), 1).percorsi.empty());
}

}  // namespace
}  // namespace velto::prova
