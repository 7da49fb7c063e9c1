// Velto's modules: an entry comes only from a whole module, and a program
// whose modules are missing says it cannot do the work instead of falling.
#include "piattaforma/linux/Modulo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "piattaforma/linux/rete/ModuloRete.h"
#include "piattaforma/linux/yara/ModuloYara.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;

TEST(Modulo, UnEntrataSoloDaUnModuloInteroConQuellEntrata) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "libfinto.so", "non sono una libreria\n");
    const struct {
        fs::path cartella;
        const char* file;
        const char* simbolo;
        bool trovata;
    } casi[] = {
        {t.percorso(), "libassente.so", nomeFunzioniRete, false},
        {t.percorso(), "libfinto.so", nomeFunzioniRete, false},
        {cartellaModuli(), fileModuloRete, "velto_nessuna_entrata", false},
        {cartellaModuli(), fileModuloRete, nomeFunzioniRete, true},
        {cartellaModuli(), fileModuloYara, nomeNuovoCompilatoreYara, true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(entrataDelModulo(c.cartella, c.file, c.simbolo) != nullptr, c.trovata) << c.file << " " << c.simbolo;
}

// Runs `programma` with the arguments; its exit status, or 128 + the signal that ended it.
int esegui(const fs::path& programma, const std::vector<std::string>& argomenti) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> a{const_cast<char*>(programma.c_str())};
        for (const auto& s : argomenti) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execv(programma.c_str(), a.data());
        ::_exit(127);
    }
    int stato = 0;
    if (pid < 0 || ::waitpid(pid, &stato, 0) != pid) return -1;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

// The product's own rule check, run from a folder with no lib/velto beside it:
// the rule module cannot be loaded, and the check fails with its status for
// "cannot compile", the same as with a library that does not start.
TEST(Modulo, SenzaIModuliLaVerificaDelleRegoleFallisceSenzaCadere) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "regole.yar", "rule Sempre { condition: true }\n");
    const fs::path prodotto = prova::percorsi::eseguibileProva;
    EXPECT_EQ(esegui(prodotto, {"--verifica-regole", (t / "regole.yar").string()}), 0);

    const fs::path solo = t / "bin" / prodotto.filename();
    fs::create_directories(solo.parent_path());
    std::error_code ec;
    fs::create_hard_link(prodotto, solo, ec);
    if (ec) fs::copy_file(prodotto, solo);
    EXPECT_EQ(esegui(solo, {"--verifica-regole", (t / "regole.yar").string()}), 1);
}

}  // namespace
}  // namespace velto
