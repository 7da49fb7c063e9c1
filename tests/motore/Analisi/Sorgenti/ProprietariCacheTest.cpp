#include "motore/Analisi/Sorgenti/ProprietariCache.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"
#include "piattaforma/Minuscolo.h"

namespace velto::prova {
namespace {

class ProprietariCache : public ProvaSorgenti {
protected:
    void SetUp() override {
        ProvaSorgenti::SetUp();
        installa("Applications/Spotify.app", "com.spotify.client");
        installa("Applications/Note Veloci.app", "it.esempio.noteveloci");
        installa("Applications/Mail.app", "com.ditta.posta");   // a 4-letter app name
        installa("System/Applications/Pagine.app", "com.apple.pagine");
        installa("System/Library/CoreServices/Finestra.app", "com.apple.finestra");
        a->app.ids["org.demone.servizio"] = (radice() / "Library/LaunchDaemons/org.demone.servizio.plist").string();
        a->app.nomi.insert("servizio");
    }
};

TEST_F(ProprietariCache, AppAncoraInstallata) {
    const std::optional<bool> vero = true, falso = false, nessuno = std::nullopt;
    const std::vector<std::pair<std::string, std::optional<bool>>> casi{
        {"com.apple.qualcosa", vero},
        {"com.zelk.altro", vero},
        {"CloudKit", nessuno},                     // the other system's service names are plain names here
        {"com.spotify.client", vero},
        {"com.spotify.client.ShipIt", vero},       // ".shipit" dropped
        {"com.spotify.client.helper", vero},       // begins with an installed identifier
        {"com.spotify", vero},                     // two parts: a plain name, "spotify" inside it
        {"com.sconosciuto", nessuno},              // two parts, no app name: never an orphan
        {"com.spotify.altra", vero},               // same vendor installed
        {"com.ignoto.noteveloci", vero},           // an installed name (≥ 5) inside the third part
        {"com.ignoto.mail", falso},                // 4 letters do not help an identifier
        {"com.ignoto.rimossa", falso},
        {"com.ignoto.rimossa.ShipIt", falso},
        {"net.altro.NOTE", falso},                 // "note" is not an app name; "noteveloci" is longer
        {"Mail", vero},
        {"mail-cache", vero},                      // a 4-letter name helps a plain name
        {"Note Veloci", vero},
        {"noteveloci2", vero},
        {"qualcosa", nessuno},
        {"!!!", nessuno},
        {"", nessuno},
        {"servizio", vero},
    };
    for (const auto& [nome, atteso] : casi) EXPECT_EQ(appAncoraInstallata(a->app, nome), atteso) << nome;
    // The same judgement with and without ".shipit", whatever the answer.
    for (const std::string nome : {"com.spotify.client", "com.ignoto.rimossa", "qualcosa", "com.sconosciuto"})
        EXPECT_EQ(appAncoraInstallata(a->app, nome + ".shipit"), appAncoraInstallata(a->app, nome)) << nome;
}

TEST_F(ProprietariCache, AppDaIdentificativo) {
    struct Caso {
        std::string nome;
        std::optional<std::string> app;
    };
    const std::vector<Caso> casi{
        {"com.spotify.client", "Spotify"},
        {"COM.Spotify.Client.cache.extra", "Spotify"},   // looked up whole, then shorter
        {"com.apple.pagine", "Pagine"},                  // Apple app outside the system's CoreServices
        {"com.apple.finestra", std::nullopt},             // CoreServices never answers
        {"org.demone.servizio", std::nullopt},            // a launch service, not an app
        {"spotify", std::nullopt},
        {"..", std::nullopt},
        {"com.spotify", std::nullopt},
    };
    for (const auto& c : casi) {
        const auto trovata = appDaIdentificativo(a->app, c.nome);
        ASSERT_EQ(trovata.has_value(), c.app.has_value()) << c.nome;
        if (trovata) {
            EXPECT_EQ(trovata->nome, *c.app);
        }
    }
    EXPECT_EQ(appDaIdentificativo(a->app, "com.spotify.client")->pacchetto, (radice() / "Applications/Spotify.app").string());
}

TEST_F(ProprietariCache, AppApertiDalleRigheDeiProcessi) {
    // Mixed-case paths on a case-sensitive disk, a nested bundle, bad plists.
    const fs::path app = radice() / "Applications/Gioco Pro.app";
    scriviFile(app / "Contents/Info.plist", plistXml("<key>CFBundleIdentifier</key><string>It.Esempio.Gioco</string>"));
    scriviFile(app / "Contents/Frameworks/Aiuto.app/Contents/Info.plist",
               plistXml("<key>CFBundleIdentifier</key><string>it.esempio.gioco.aiuto</string>"));
    scriviFile(radice() / "Applications/Rotto.app/Contents/Info.plist", "<plist><dict><key>CFBundle");
    scriviFile(radice() / "Applications/Numero.app/Contents/Info.plist",
               plistXml("<key>CFBundleIdentifier</key><integer>12</integer>"));
    scriviFile(radice() / "Applications/Binario.app/Contents/Info.plist",
               std::string("bplist00\xd1\x01\x02", 10) + std::string(40, '\xff'));
    const std::string r = radice().string();
    const std::string processi = minuscolo(app.string() + "/Contents/Frameworks/Aiuto.app/Contents/MacOS/aiuto\n" +
                                       r + "/Applications/Rotto.app/Contents/MacOS/rotto\n" + r +
                                       "/Applications/Numero.app/Contents/MacOS/n\n" + r +
                                       "/Applications/Binario.app/Contents/MacOS/b\n/usr/bin/bash\n" + r +
                                       "/Applications/Manca.app/Contents/MacOS/x");
    EXPECT_EQ(idDegliAppAperti(processi), (std::set<std::string>{"it.esempio.gioco", "it.esempio.gioco.aiuto"}));
    EXPECT_TRUE(idDegliAppAperti("").empty());
    EXPECT_TRUE(idDegliAppAperti("\n\n.app/\n").empty());
}

class AnnotaCache : public ProprietariCache {
protected:
    std::string cache(const std::string& rel, off_t byte) {
        fileAllocato(casa() / rel / "dati", byte);
        return (casa() / rel).string();
    }
};

TEST_F(AnnotaCache, OgniCacheNellaSuaTabella) {
    // Two large caches of one app gather; a small one goes with the app closed.
    annotaCache(a->app, a->cacheViste, "com.spotify.client", cache("c1/com.spotify.client", 30'000'000));
    annotaCache(a->app, a->cacheViste, "com.spotify.client.extra", cache("c2/com.spotify.client.extra", 25'000'000));
    annotaCache(a->app, a->cacheViste, "com.spotify.client", cache("c3/com.spotify.client", 19'000'000));
    ASSERT_EQ(a->cacheViste.altrove.size(), 1u);
    const auto& spotify = a->cacheViste.altrove.at("Spotify");
    EXPECT_EQ(spotify.percorsi.size(), 2u);
    EXPECT_GE(spotify.byte, 55'000'000);
    EXPECT_TRUE(spotify.data.has_value());
    ASSERT_EQ(a->cacheViste.sparse.size(), 1u);
    EXPECT_EQ(a->cacheViste.sparse[0].percorso, (casa() / "c3/com.spotify.client").string());

    // Small caches below 256 KiB, Claude's, this app's, service caches and links are not recorded.
    annotaCache(a->app, a->cacheViste, "piccola", cache("c4/piccola", 200'000));
    annotaCache(a->app, a->cacheViste, "Claude.Helper", cache("c5/x", 2'000'000));
    annotaCache(a->app, a->cacheViste, "com.zelk.velto", cache("c6/x", 2'000'000));
    annotaCache(a->app, a->cacheViste, "com.apple.iconservices", cache("c7/x", 2'000'000));
    fs::create_symlink(casa() / "c3", casa() / "legame");
    annotaCache(a->app, a->cacheViste, "com.spotify.client", (casa() / "legame").string());
    annotaCache(a->app, a->cacheViste, "manca", (casa() / "non-c-e").string());
    EXPECT_EQ(a->cacheViste.sparse.size(), 1u);
    EXPECT_EQ(a->cacheViste.altrove.at("Spotify").percorsi.size(), 2u);
    EXPECT_TRUE(a->cacheViste.servizi.empty());
    EXPECT_TRUE(a->cacheViste.aperte.empty());

    // Apple's caches: an app outside CoreServices owns its cache; the rest is macOS.
    annotaCache(a->app, a->cacheViste, "com.apple.pagine", cache("c8/com.apple.pagine", 2'000'000));
    annotaCache(a->app, a->cacheViste, "com.apple.finestra", cache("c9/x", 2'000'000));
    annotaCache(a->app, a->cacheViste, "group.com.apple.notes", cache("c10/x", 2'000'000));
    EXPECT_EQ(a->cacheViste.sparse.size(), 2u);
    EXPECT_EQ(a->cacheViste.servizi.size(), 2u);
    annotaCache(a->app, a->cacheViste, "ignota", cache("c11/ignota", 300'000));
    EXPECT_EQ(a->cacheViste.sparse.size(), 3u);
}

TEST_F(AnnotaCache, CacheDiAppAperte) {
    // The run's process list says Spotify runs; a program from a bundle no
    // installed app knows lends its identifier to caches below it.
    const fs::path fuori = casa() / "Scaricati/Strano.app";
    scriviFile(fuori / "Contents/Info.plist", plistXml("<key>CFBundleIdentifier</key><string>org.strano.app</string>"));
    a->app.processi = minuscolo(a->app.ids.at("com.spotify.client") + "/Contents/MacOS/Spotify\n" + fuori.string() +
                        "/Contents/MacOS/strano");
    a->app.idAperti = idApertiDi(a->app);
    annotaCache(a->app, a->cacheViste, "com.spotify.client", cache("c1/com.spotify.client", 2'000'000));
    annotaCache(a->app, a->cacheViste, "org.strano.app.helper", cache("c2/x", 2'000'000));
    annotaCache(a->app, a->cacheViste, "org.strano.application", cache("c3/x", 2'000'000));
    ASSERT_EQ(a->cacheViste.aperte.size(), 2u);
    EXPECT_EQ(a->cacheViste.aperte[0].app, "Spotify");
    EXPECT_EQ(a->cacheViste.aperte[1].app, "app");
    EXPECT_EQ(a->cacheViste.sparse.size(), 1u);
}

TEST_F(AnnotaCache, CartelleConSocketNonSiToccano) {
    const std::string p = cache("c1/servizio-vivo", 2'000'000);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::string presa = p + "/presa";
    ASSERT_LT(presa.size(), sizeof indirizzo.sun_path);
    std::strcpy(indirizzo.sun_path, presa.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
    annotaCache(a->app, a->cacheViste, "servizio-vivo", p);
    ::close(s);
    EXPECT_TRUE(a->cacheViste.sparse.empty());
}

}  // namespace
}  // namespace velto::prova
