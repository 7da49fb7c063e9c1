#include "motore/Antivirus/RegoleCompilate.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/RegoleDiProva.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

// A source's file that does not compile gives way to the next one of that
// source and costs no other source its rules; a source left with no file
// that compiles is named.
TEST(RegoleCompilate, UnFileRottoLasciaIlPostoAlSeguente) {
    CartellaTemporanea t;
    scriviFile(t / "uno.yar", "rule Uno { condition: true }");
    scriviFile(t / "rotto.yar", "rule Rotto { condition: ");
    scriviFile(t / "due.yar", "rule Due { condition: true }\nprivate rule Nascosta { condition: true }");
    const std::vector<RegoleCompilate::Fonte> fonti{
        {"prima", {t / "uno.yar"}}, {"seconda", {t / "rotto.yar", t / "due.yar"}}, {"terza", {t / "rotto.yar"}}};
    const auto c = RegoleCompilate::compila(fonti, RegoleCompilate::leggiTesti(fonti));
    ASSERT_TRUE(c.regole);
    EXPECT_EQ(c.resoconto.regole, 2);
    EXPECT_EQ(c.resoconto.rotte, (std::vector<std::string>{(t / "rotto.yar").string(), (t / "rotto.yar").string()}));
    EXPECT_EQ(c.resoconto.senzaRegole, std::vector<std::string>{"terza"});
}

// The key of the files moves on with any change of any of them, a rewrite
// of the same length included, and with nothing else.
TEST(RegoleCompilate, LaChiaveSeguiIFile) {
    CartellaTemporanea t;
    scriviFile(t / "a.yar", "rule A { condition: true }");
    const std::vector<fs::path> file{t / "a.yar", t / "manca.yar"};
    const std::string prima = RegoleCompilate::chiave(file);
    EXPECT_EQ(RegoleCompilate::chiave(file), prima);
    scriviFile(t / "a.yar", "rule B { condition: true }");
    EXPECT_NE(RegoleCompilate::chiave(file), prima);
    const std::string dopo = RegoleCompilate::chiave(file);
    scriviFile(t / "manca.yar", "");
    EXPECT_NE(RegoleCompilate::chiave(file), dopo);
}

// The sets an earlier Velto saved go, entry by entry, and a link among them
// goes as a link: what it leads to stays.
TEST(RegoleCompilate, LeVecchieSalvateVannoSenzaSeguireUnCollegamento) {
    prova::LuoghiDiProva l;
    CartellaTemporanea fuori;
    scriviFile(fuori / "tenuto", "x");
    const fs::path cache = luoghi().cacheApp();
    scriviFile(cache / "regole-0123.yarc", "x");
    scriviFile(cache / ".regole-0123.yarc.abc", "x");
    scriviFile(cache / "misure-spazio.json", "{}");
    fs::create_directory_symlink(fuori.percorso(), cache / "regole-collegamento");
    RegoleCompilate::cancellaSalvate();
    std::vector<std::string> rimasti;
    for (const auto& voce : fs::directory_iterator(cache)) rimasti.push_back(voce.path().filename().string());
    EXPECT_EQ(rimasti, std::vector<std::string>{"misure-spazio.json"});
    EXPECT_TRUE(fs::exists(fuori / "tenuto"));
}

}  // namespace
}  // namespace velto
