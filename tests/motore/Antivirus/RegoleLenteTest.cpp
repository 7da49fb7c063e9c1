#include "motore/Antivirus/RegoleLente.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/Impronte.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;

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
