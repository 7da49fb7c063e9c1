#include "motore/Antivirus/RegoleLente.h"

#include <gtest/gtest.h>

#include <chrono>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "piattaforma/RegoleYara.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;

// Rules that take minutes on any file, with nothing to match.
std::string lenta(const std::string& nome) {
    return "rule " + nome + " { condition: for all i in (0..8000000) : ( for all j in (0..100) : ( i + j >= 0 ) ) }\n";
}

std::string regoleGenerate(int da, int a) {
    std::string t;
    for (int i = da; i < a; ++i)
        t += "rule Linux_Generata_" + std::to_string(i) + " { strings: $a = \"segno-generato-" + std::to_string(i) +
             "-fine\" condition: $a }\n";
    return t;
}

// The search cuts the set into parts, among the rules still on: it finds the
// slow one, then, that one switched off, the other; it leaves every rule as
// it found it (the switched-off ones off, the others on); and a name the set
// does not hold switches nothing off.
TEST(RegoleLente, LaRicercaTrovaLaLentaFraLeRegoleAccese) {
    const std::string testo = regoleGenerate(0, 120) + lenta("Lenta_Una") + regoleGenerate(120, 250) + lenta("Lenta_Due");
    const auto regole = compilaScaricate(testo);
    ASSERT_TRUE(regole);
    const std::string lettera = "Cara Anna, segno-generato-7-fine, a domani.\n";
    const auto* byte = reinterpret_cast<const std::uint8_t*>(lettera.data());
    const auto prima = regole->regolaLenta(byte, lettera.size(), 1, 16);
    ASSERT_TRUE(prima == "Lenta_Una" || prima == "Lenta_Due") << prima;
    const std::string seconda = prima == "Lenta_Una" ? "Lenta_Due" : "Lenta_Una";
    EXPECT_EQ(regole->spegni({"Nessuna_Tale", "EICAR"}), 0u);
    EXPECT_EQ(regole->spegni({prima}), 1u);
    EXPECT_EQ(regole->regolaLenta(byte, lettera.size(), 1, 16), seconda);
    EXPECT_EQ(regole->spegni({seconda}), 1u);
    // Both off and every other rule back on: the set reads the letter whole, and finds its mark.
    const auto esaminatore = regole->esaminatore(1);
    ASSERT_TRUE(esaminatore);
    std::vector<CorrispondenzaYara> trovate;
    EXPECT_EQ(esaminatore->esaminaMemoria(byte, lettera.size(), trovate), EsitoEsameYara::completo);
    ASSERT_EQ(trovate.size(), 1u);
    EXPECT_EQ(trovate[0].regola, "Linux_Generata_7");
    EXPECT_EQ(regole->regolaLenta(byte, lettera.size(), 1, 16), "") << "no rule left slow";
}

// The record is a hint read as far as it has its shape, and only for the
// set or text it names: anything else in the file names nothing.
TEST(RegoleLente, IlRegistroValeSoloPerLImprontaCheNomina) {
    prova::LuoghiDiProva luoghi;
    const std::string questo = sha256Esadecimale("questo insieme"), altro = sha256Esadecimale("un altro insieme");
    ASSERT_TRUE(RegoleLente::ricorda(questo, "Lenta"));
    ASSERT_TRUE(RegoleLente::ricorda(questo, "Lenta"));
    ASSERT_TRUE(RegoleLente::lasciaTesto(altro));
    EXPECT_EQ(RegoleLente::di(questo), std::vector<std::string>{"Lenta"});
    EXPECT_TRUE(RegoleLente::testoLasciato(altro));
    EXPECT_FALSE(RegoleLente::testoLasciato(questo));
    EXPECT_TRUE(RegoleLente::di(altro).empty());
    // A slow rule of another set takes the record's place; the given-up text stays.
    ASSERT_TRUE(RegoleLente::ricorda(altro, "Lenta_Due"));
    EXPECT_TRUE(RegoleLente::di(questo).empty());
    EXPECT_EQ(RegoleLente::di(altro), std::vector<std::string>{"Lenta_Due"});
    EXPECT_TRUE(RegoleLente::testoLasciato(altro));
    EXPECT_FALSE(RegoleLente::ricorda(questo, "../Lenta"));
    EXPECT_FALSE(RegoleLente::ricorda("ABC", "Lenta"));

    struct Caso {
        const char* come;
        std::string contenuto;
        std::vector<std::string> regole;   // what it names for `questo`
    };
    const Caso casi[] = {
        {"intero", "{\"insieme\": \"" + questo + "\", \"regole\": [\"Lenta\", \"Linux_Due_2\"]}",
         {"Lenta", "Linux_Due_2"}},
        {"nomi che non sono di regole", "{\"insieme\": \"" + questo + "\", \"regole\": [\"Lenta\", \"a b\", \"\", 7, \"9x\"]}",
         {"Lenta"}},
        {"impronta in maiuscolo", "{\"insieme\": \"" + std::string(64, 'A') + "\", \"regole\": [\"Lenta\"]}", {}},
        {"regole che non sono un elenco", "{\"insieme\": \"" + questo + "\", \"regole\": \"Lenta\"}", {}},
        {"non JSON", "insieme=" + questo + " regole=Lenta", {}},
        {"troppo grande", "{\"insieme\": \"" + questo + "\", \"regole\": [\"Lenta\"], \"x\": \"" + std::string(70'000, 'x') + "\"}",
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        scriviFile(RegoleLente::file(), c.contenuto);
        EXPECT_EQ(RegoleLente::di(questo), c.regole);
    }
    // A link in the record's place is not followed, for reading or writing.
    const fs::path altrove = luoghi.casa() / "registro-altrove.json";
    scriviFile(altrove, "{\"insieme\": \"" + questo + "\", \"regole\": [\"Lenta\"]}");
    fs::remove(RegoleLente::file());
    fs::create_symlink(altrove, RegoleLente::file());
    EXPECT_TRUE(RegoleLente::di(questo).empty());
    EXPECT_FALSE(RegoleLente::testoLasciato(questo));
}

}  // namespace
}  // namespace velto
