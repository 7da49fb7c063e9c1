// The process table's names, arguments and use, read from the kernel for a
// real child and from a fixture whose name hides a ")".
#include "piattaforma/Processi.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "piattaforma/Istanze.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

TEST(TabellaProcessi, NomeArgomentiEConsumoDiUnFiglio) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", "sleep 30; :", "argomento con spazi", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(figlio, 0);
    const TabellaProcessi t;
    // The kernel names the child "sh" during its exec a moment before its
    // arguments are in place: both are waited for.
    ASSERT_TRUE(prova::aspettaChe([&] { return t.nome(figlio) == "sh" && t.argomenti(figlio); }, std::chrono::seconds(30)));
    EXPECT_EQ(t.argomenti(figlio), (std::vector<std::string>{"sh", "-c", "sleep 30; :", "argomento con spazi"}));
    const auto c = t.utilizzo(figlio);
    ASSERT_TRUE(c);
    EXPECT_GT(c->memoria, 0u);
    ::kill(-figlio, SIGKILL);
    ::waitpid(figlio, nullptr, 0);
    EXPECT_FALSE(t.nome(figlio));
    EXPECT_FALSE(t.utilizzo(figlio));
    EXPECT_FALSE(t.argomenti(-1));
}

TEST(TabellaProcessi, ConsumoDopoLUltimaParentesi) {
    prova::CartellaTemporanea proc;
    prova::scriviFile(proc / "7/stat", "7 (a) 1 2) S 1 1 1 0 -1 0 0 0 0 0 300 100 0 0 20 0 1 0 4242 0 0\n");
    prova::scriviFile(proc / "7/statm", "900 25 3 1 0 2 0\n");
    prova::scriviFile(proc / "8/stat", "8 (corto) S 1 1\n");
    const TabellaProcessi t(proc.percorso());
    const auto c = t.utilizzo(7);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->tempoNano, 400 * (1'000'000'000ULL / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK))));
    EXPECT_EQ(c->memoria, (25 - 3) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
    EXPECT_FALSE(t.utilizzo(8)) << "a record cut short";
    EXPECT_FALSE(t.argomenti(7)) << "no arguments to read";
}

// A signal reaches a process only while its start matches the one read before.
TEST(TabellaProcessi, SegnaleSoloAlloStessoAvvio) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(figlio, 0);
    const auto stato = TabellaProcessi().stato(figlio);
    ASSERT_TRUE(stato);
    EXPECT_FALSE(segnalaSeAvviatoA(figlio, stato->avvio + 1, SIGTERM)) << "a number taken by another process";
    EXPECT_TRUE(prova::processoVivo(figlio));
    EXPECT_TRUE(segnalaSeAvviatoA(figlio, stato->avvio, SIGTERM));
    int esito = 0;
    ASSERT_EQ(::waitpid(figlio, &esito, 0), figlio);
    EXPECT_TRUE(WIFSIGNALED(esito) && WTERMSIG(esito) == SIGTERM);
    EXPECT_FALSE(segnalaSeAvviatoA(figlio, stato->avvio, SIGTERM)) << "gone";
    EXPECT_FALSE(segnalaSeAvviatoA(-1, 0, SIGTERM));
}

}  // namespace
}  // namespace velto
