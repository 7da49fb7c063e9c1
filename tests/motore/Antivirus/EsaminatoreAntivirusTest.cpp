#include "motore/Antivirus/EsaminatoreAntivirus.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>

#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleDiProva.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::RisorseDiProva;
using prova::scriviFile;
using prova::scriviPacchetto;

std::vector<std::string> nomi(const std::vector<RegolaTrovata>& r) {
    std::vector<std::string> n;
    for (const auto& x : r) n.push_back(x.nome);
    return n;
}

void metti(std::string& s, std::size_t dove, std::uint64_t valore, int byte) {
    for (int i = 0; i < byte; ++i) s[dove + static_cast<std::size_t>(i)] = static_cast<char>(valore >> (8 * i));
}

// A 64-bit ELF program, one loaded segment at 0x400000, entry point at file offset 0x78.
std::string programmaElf() {
    std::string s(64 + 56 + 256, '\0');
    s.replace(0, 7, "\x7f" "ELF\x02\x01\x01");
    metti(s, 16, 2, 2);            // a program
    metti(s, 18, 62, 2);           // x86-64
    metti(s, 20, 1, 4);
    metti(s, 24, 0x400078, 8);     // entry
    metti(s, 32, 64, 8);           // program headers right after this header
    metti(s, 52, 64, 2);
    metti(s, 54, 56, 2);
    metti(s, 56, 1, 2);
    metti(s, 64, 1, 4);            // loaded
    metti(s, 68, 5, 4);
    metti(s, 64 + 16, 0x400000, 8);
    metti(s, 64 + 24, 0x400000, 8);
    metti(s, 64 + 32, 0x1000, 8);
    metti(s, 64 + 40, 0x1000, 8);
    return s;
}

// One worker's scanner reads file after file: each file's result is its own,
// whatever the file before it matched, where its entry point was, or whether
// its scan ran out of time. An empty file is scanned as yara scans it; a FIFO
// in a file's place never holds the worker.
TEST(EsaminatoreAntivirus, OgniFileHaIlSuoEsito) {
    RisorseDiProva r;
    scriviPacchetto(r.risorse() / "XProtect.bundle",
                    "rule Parola { strings: $a = \"parola-cattiva\" condition: $a }\n"
                    "rule Ingresso { condition: entrypoint == 0x78 }\n"
                    "rule Vuoto { condition: filesize == 0 }\n"
                    "rule Lenta { condition: filesize > 1000000 and for all i in (0..filesize - 1) : "
                    "(for all j in (0..200) : (uint8(i) != 0x99 or j == 0)) }\n",
                    "", "1");
    const auto m = MotoreAntivirus::crea();
    ASSERT_TRUE(m);
    m->impostaAttesaSecondi(1);
    CartellaTemporanea t;
    scriviFile(t / "cattivo", "una parola-cattiva qui");
    scriviFile(t / "programma", programmaElf());
    scriviFile(t / "testo", "solo testo");
    scriviFile(t / "grande", std::string(8 << 20, 'a'));
    scriviFile(t / "vuoto", "");
    ASSERT_EQ(::mkfifo((t / "tubo").c_str(), 0600), 0);

    EsaminatoreAntivirus e(*m);
    struct Caso {
        const char* file;
        std::vector<std::string> regole;
        bool interrotto;
    };
    const std::vector<Caso> casi{{"cattivo", {"Parola"}, false},  {"testo", {}, false},
                                 {"programma", {"Ingresso"}, false}, {"testo", {}, false},
                                 {"grande", {}, true},              {"cattivo", {"Parola"}, false},
                                 {"vuoto", {"Vuoto"}, false},       {"tubo", {"Vuoto"}, false},
                                 {"manca", {}, false}};
    for (const Caso& c : casi) {
        bool interrotto = !c.interrotto;
        EXPECT_EQ(nomi(e.esaminaFile((t / c.file).string(), &interrotto)), c.regole) << c.file;
        EXPECT_EQ(interrotto, c.interrotto) << c.file;
    }
    const std::string parola = "parola-cattiva";
    const auto* p = reinterpret_cast<const std::uint8_t*>(parola.data());
    EXPECT_EQ(nomi(e.esaminaMemoria(p, p + parola.size())), std::vector<std::string>{"Parola"});
    EXPECT_TRUE(e.esaminaMemoria(p, p + 3).empty());
    EXPECT_TRUE(e.esaminaMemoria(nullptr, nullptr).empty());
}

}  // namespace
}  // namespace velto
