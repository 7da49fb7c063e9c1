// An entry held open once: what it reads and what it moves is that inode,
// whatever its name holds by then, on one file system or across two.
#include "piattaforma/VoceTenuta.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "supporto/Fixture.h"
#include "supporto/MontaggioDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::leggiFile;
using prova::scriviFile;

std::optional<VoceTenuta> apri(const fs::path& p) {
    int errore = 0;
    auto v = VoceTenuta::apri(p.string(), errore);
    EXPECT_TRUE(v) << p << ": " << errore;
    return v;
}

// Two files swapped by their names again and again while one of them is
// moved: whatever the timing, the destination ends up with the file judged
// or with nothing, and neither file is lost: the other one is at one of the
// two names, its bytes its own.
TEST(VoceTenuta, UnoScambioContinuoNonSpostaMaiLAltroFile) {
    prova::CartellaTemporanea d;
    const fs::path x = d / "x", y = d / "y";
    int spostati = 0, tornati = 0;
    for (int giro = 0; giro < 300; ++giro) {
        scriviFile(x, "giudicato");
        scriviFile(y, "un altro!");
        const auto attesa = identitaSenzaSeguire(x.string());
        auto voce = apri(x);
        ASSERT_TRUE(voce && attesa);
        const fs::path dentro = d / ("q" + std::to_string(giro));
        fs::create_directory(dentro);
        std::atomic<bool> basta{false};
        std::thread scambia([&] {
            while (!basta) ::renameat2(AT_FDCWD, x.c_str(), AT_FDCWD, y.c_str(), RENAME_EXCHANGE);
        });
        const SpostamentoTenuto fine = voce->spostaIn((dentro / "x").string(), *attesa);
        basta = true;
        scambia.join();
        std::vector<std::string> rimasti;
        for (const fs::path& p : {x, y})
            if (fs::exists(fs::symlink_status(p))) rimasti.push_back(leggiFile(p));
        if (fine.errore == 0) {
            ++spostati;
            EXPECT_EQ(leggiFile(dentro / "x"), "giudicato");
            EXPECT_EQ(rimasti, std::vector<std::string>{"un altro!"});
        } else {
            ++tornati;
            EXPECT_TRUE(fine.cambiato) << fine.errore;
            EXPECT_TRUE(fine.altroRimastoIn.empty());
            EXPECT_FALSE(fs::exists(dentro / "x"));
            std::sort(rimasti.begin(), rimasti.end());
            EXPECT_EQ(rimasti, (std::vector<std::string>{"giudicato", "un altro!"}));
        }
        std::error_code ec;
        fs::remove(x, ec);
        fs::remove(y, ec);
    }
    EXPECT_EQ(spostati + tornati, 300);
}

// Across file systems the file judged is copied from its own descriptor, and
// its name goes only while it still holds that file: one renamed over it
// while the copy was made stays, and the copy leaves the destination.
TEST(VoceTenuta, TraDueDischiSiTogliSoloIlFileCopiato) {
    prova::CartellaTemporanea d;
    prova::MontaggioDiProva montaggio(d / "chiavetta");
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path x = d / "chiavetta/gara", lettera = d / "chiavetta/lettera";
    fs::create_directory(d / "q");
    for (const bool scambio : {false, true}) {
        SCOPED_TRACE(scambio ? "scambiato durante la copia" : "fermo");
        scriviFile(x, "giudicato");
        scriviFile(lettera, "un altro!");
        const auto attesa = identitaSenzaSeguire(x.string());
        auto voce = apri(x);
        ASSERT_TRUE(voce && attesa);
        const SpostamentoTenuto fine = voce->spostaIn((d / "q/gara").string(), *attesa, [&](std::string_view passo) {
            if (scambio && passo == "rinominata") fs::rename(lettera, x);
        });
        if (!scambio) {
            EXPECT_EQ(fine.errore, 0);
            EXPECT_EQ(leggiFile(d / "q/gara"), "giudicato");
            EXPECT_FALSE(fs::exists(x));
            fs::remove(d / "q/gara");
        } else {
            EXPECT_TRUE(fine.cambiato);
            EXPECT_FALSE(fs::exists(d / "q/gara"));
            EXPECT_EQ(leggiFile(x), "un altro!");
        }
        for (const auto& v : fs::directory_iterator(d / "chiavetta"))
            EXPECT_FALSE(v.path().filename().string().starts_with(".")) << v.path() << " left behind";
        std::error_code ec;
        fs::remove(x, ec);
    }
}

// What cannot be held: nothing there, or a link where a folder of the way was.
TEST(VoceTenuta, UnCollegamentoSullaViaNonSiApre) {
    prova::CartellaTemporanea d, altrove;
    scriviFile(altrove / "f", "x");
    fs::create_directory_symlink(altrove.percorso(), d / "via");
    int errore = 0;
    EXPECT_FALSE(VoceTenuta::apri((d / "via/f").string(), errore));
    EXPECT_TRUE(errore == ELOOP || errore == ENOTDIR) << errore;
    EXPECT_FALSE(VoceTenuta::apri((d / "manca").string(), errore));
    EXPECT_EQ(errore, ENOENT);
    // A link is held as itself, never as what it names.
    fs::create_symlink(altrove / "f", d / "link");
    auto link = apri(d / "link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->stato()->collegamento);
    EXPECT_EQ(link->sha256(), "");
}

}  // namespace
}  // namespace velto
