/*
 * Pins down how YARA rule files are checked, first by direct calls and then through a velto
 * process started with --verifica-regole. The direct tests cover the header count, the status and
 * output for one file, and the lookup of module names. The process tests then expect the same
 * answers as exit status and standard output: 0 with "ok N" for rules that compile, 2 for rules
 * that don't, 1 for a path that can't be read. Most file tests share one two-rule text, so "ok 2"
 * is the success answer throughout.
 */
#include "motore/Antivirus/VerificaRegole.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::CartellaTemporanea;
using prova::eseguiVeltoDiProva;
using prova::scriviFile;

// The second rule is private and still counts, which is why the tests using this text expect 2.
const char* dueRegole = R"(rule prima { strings: $a = "velto" condition: $a }
private rule seconda { condition: true }
)";

TEST(ContaIntestazioni, ContaLeRigheCheComincianoConRule) {
    struct Caso { const char* testo; std::size_t conta; };
    // The count is textual and per line: a header inside a block comment counts, and two rules on
    // one line give 1. The name may follow on the next line, but "rule {}" has none and gives 0.
    const Caso casi[] = {
        {"", 0},
        {"rule a { condition: true }", 1},
        {"   rule rientrata { condition: true }", 1},
        {"private global rule x {}\nglobal rule y {}\n", 2},
        {"/*\nrule nelCommento\n*/", 1},
        {"ruler a {}", 0},
        {"x rule a {}", 0},
        {"rule\n  a {}", 1},
        {"private\nrule a {}", 1},
        {"rule {}", 0},
        {"rule a {} rule b {}", 1},
        {"\r\nrule a {}\r\nrule b {}", 2},
    };
    for (const auto& c : casi) EXPECT_EQ(contaIntestazioniRegole(c.testo), c.conta) << c.testo;
}

TEST(VerificaFile, StatiDelleFasi) {
    CartellaTemporanea t;
    scriviFile(t / "ok.yar", dueRegole);
    scriviFile(t / "vuoto.yar", "");
    scriviFile(t / "rotto.yar", "rule x { condition: ");
    // The explicit length 12 is 9 characters of text, the 2 high bytes and the literal's closing
    // NUL, so the file also holds a zero byte.
    scriviFile(t / "binario.yar", std::string("rule a {}\xff\xfe", 12));
    std::filesystem::create_directory(t / "cartella.yar");

    EXPECT_EQ(verificaFileRegole((t / "ok.yar").string()).uscita, "ok 2\n");
    // An empty file is a success with zero rules, not an error.
    EXPECT_EQ(verificaFileRegole((t / "vuoto.yar").string()).uscita, "ok 0\n");
    EXPECT_EQ(verificaFileRegole((t / "rotto.yar").string()).stato, 2);
    EXPECT_EQ(verificaFileRegole((t / "binario.yar").string()).stato, 1);
    EXPECT_EQ(verificaFileRegole((t / "cartella.yar").string()).stato, 1);
    EXPECT_EQ(verificaFileRegole((t / "manca.yar").string()).stato, 1);
}

// An include is refused as the engine refuses it, even of a file that compiles.
TEST(VerificaFile, RifiutaGliIncludeComeIlMotore) {
    CartellaTemporanea t;
    scriviFile(t / "valido.yar", dueRegole);
    scriviFile(t / "include.yar", "include \"" + (t / "valido.yar").string() + "\"\nrule c { condition: true }\n");
    scriviFile(t / "relativo.yar", "include \"valido.yar\"\n");
    EXPECT_EQ(verificaFileRegole((t / "include.yar").string()).stato, 2);
    EXPECT_EQ(verificaFileRegole((t / "relativo.yar").string()).stato, 2);
}

TEST(VerificaFile, IModuliDiQuestaLibyara) {
    EXPECT_TRUE(moduloDiYara("elf"));
    EXPECT_TRUE(moduloDiYara("math"));
    EXPECT_FALSE(moduloDiYara("velto_inesistente"));
    // Starts with a valid module name, so a prefix match would wrongly accept it; the quote would
    // also end a quoted import name early.
    EXPECT_FALSE(moduloDiYara("elf\" rule x"));
    EXPECT_FALSE(moduloDiYara(""));
}

TEST(FiglioVerificaRegole, RispondeComeProcesso) {
    CartellaTemporanea t;
    scriviFile(t / "ok.yar", dueRegole);
    scriviFile(t / "rotto.yar", "rule x { condition: ");
    const auto ok = eseguiVeltoDiProva({"--verifica-regole", (t / "ok.yar").string()}, t.percorso(), t.percorso());
    EXPECT_EQ(ok.stato, 0);
    EXPECT_EQ(ok.uscita, "ok 2\n");

    const auto rotto = eseguiVeltoDiProva({"--verifica-regole", (t / "rotto.yar").string()}, t.percorso(), t.percorso());
    EXPECT_EQ(rotto.stato, 2);
    EXPECT_EQ(rotto.uscita, "");

    // A missing file exits 1 before any window: no display message on standard error.
    const auto manca = eseguiVeltoDiProva({"--verifica-regole", (t / "manca.yar").string()}, t.percorso(), t.percorso());
    EXPECT_EQ(manca.stato, 1);
    EXPECT_EQ(manca.uscita, "");
    EXPECT_EQ(manca.errore, "");
}

TEST(FiglioVerificaRegole, DuePercorsiONessunoNonSonoIlFiglio) {
    CartellaTemporanea t;
    scriviFile(t / "ok.yar", dueRegole);
    // Not the verification child's shape: refused with status 2, never a window nor a guess.
    for (const std::vector<std::string>& a :
         {std::vector<std::string>{"--verifica-regole"},
          std::vector<std::string>{"--verifica-regole", (t / "ok.yar").string(), (t / "ok.yar").string()}}) {
        const auto e = eseguiVeltoDiProva(a, t.percorso(), t.percorso());
        EXPECT_EQ(e.stato, 2);
        EXPECT_EQ(e.uscita, "");
        // Status 2 with empty output also describes rules that don't compile, so only this message
        // shows that the arguments were refused.
        EXPECT_NE(e.errore.find("non prende"), std::string::npos) << e.errore;
    }
}

}  // namespace
}  // namespace velto
