// What a link leads to, as the rules may look at it: resolved once to its
// final real path, inside the places Velto reads or told as what it is.
#include "motore/Antivirus/Collegamenti.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using Dove = Collegamento::Dove;

// Plants targets of several kinds in a fixture home and root, links to them, and checks what
// leggiCollegamento reports: the verdict, the real path and the target as written. A second test
// swaps the configured home for a link to it and checks that places are still compared by real
// path. The configured places are shared state, so that test puts them back at the end.
TEST(Collegamenti, OgniCollegamentoPerCioCheE) {
    prova::LuoghiDiProva l;
    const fs::path casa = l.casa();
    prova::scriviFile(casa / "altrove/file.txt", "x");
    prova::scriviFile(l.radice() / "etc/ombra", "x");
    // mkfifo creates no parent folders, so it relies on altrove existing from file.txt above.
    ASSERT_EQ(::mkfifo((casa / "altrove/tubo").c_str(), 0600), 0);
    fs::create_directories(casa / "Downloads");
    struct Caso {
        const char* nome;
        fs::path verso;
        Dove dove;
        fs::path reale;
    };
    const Caso casi[] = {
        {"file", casa / "altrove/file.txt", Dove::file, casa / "altrove/file.txt"},
        {"catena", casa / "Downloads/file", Dove::file, casa / "altrove/file.txt"},
        {"relativo", "../altrove/file.txt", Dove::file, casa / "altrove/file.txt"},
        {"cartella", casa / "altrove", Dove::cartella, casa / "altrove"},
        {"tubo", casa / "altrove/tubo", Dove::speciale, casa / "altrove/tubo"},
        {"fuori", l.radice() / "etc/ombra", Dove::fuori, l.radice() / "etc/ombra"},
        {"in-su", "../../radice/etc/ombra", Dove::fuori, l.radice() / "etc/ombra"},
        {"rotto", casa / "niente", Dove::rotto, ""},
        {"anello", casa / "Downloads/anello", Dove::rotto, ""},
    };
    // Order matters: "catena" passes through the "file" link made by the first round, and "anello"
    // points at its own name.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::create_symlink(c.verso, casa / "Downloads" / c.nome);
        const auto letto = leggiCollegamento((casa / "Downloads" / c.nome).string());
        ASSERT_TRUE(letto);
        EXPECT_EQ(letto->dove, c.dove);
        // canonical throws on a path that does not exist, so the broken cases compare with an
        // empty string instead.
        EXPECT_EQ(letto->reale, c.reale.empty() ? "" : fs::canonical(c.reale).string());
        EXPECT_EQ(letto->scritto, c.verso.string());
    }
    EXPECT_EQ(leggiCollegamento((casa / "Downloads/tubo").string())->cosa, "una FIFO");
    // An ordinary file and a missing path give no value, unlike a broken link, which gives one
    // marked rotto.
    EXPECT_FALSE(leggiCollegamento((casa / "altrove/file.txt").string()));
    EXPECT_FALSE(leggiCollegamento((casa / "non-c-e").string()));
}

// A home reached through a link (/home -> /usr/home) still holds the real
// paths of its files.
TEST(Collegamenti, UnaCasaRaggiuntaDaUnCollegamento) {
    prova::LuoghiDiProva l;
    prova::scriviFile(l.casa() / "file.txt", "x");
    fs::create_symlink(l.casa(), l.radice() / "casa-per-via");
    Luoghi via = l.luoghi();
    via.casa = l.radice() / "casa-per-via";
    impostaLuoghi(via);
    // The target is written through the linked home, so resolving it crosses two links.
    fs::create_symlink(via.casa / "file.txt", l.radice() / "collegato");
    const auto letto = leggiCollegamento((l.radice() / "collegato").string());
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->dove, Dove::file);
    EXPECT_TRUE(neiPostiDiVelto(fs::canonical(l.casa() / "file.txt").string()));
    EXPECT_FALSE(neiPostiDiVelto(fs::canonical(l.radice()).string()));
    impostaLuoghi(l.luoghi());
}

}  // namespace
}  // namespace velto
