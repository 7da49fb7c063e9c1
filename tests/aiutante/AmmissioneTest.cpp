#include "aiutante/Ammissione.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(AmmissioneAiutante, CredenzialiDelKernel) {
    int coppia[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    const auto pari = credenzialiPari(coppia[0]);
    ASSERT_TRUE(pari);
    EXPECT_EQ(pari->pid, getpid());
    EXPECT_EQ(pari->utente, geteuid());
    close(coppia[0]);
    close(coppia[1]);
    EXPECT_EQ(eseguibileDelProcesso(getpid()), eseguibileCorrente());
    EXPECT_TRUE(eseguibileDelProcesso(-5).empty());
}

TEST(AmmissioneAiutante, SoloUnEseguibileDiRootCheNessunAltroPuoScrivere) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "giusto", "x");
    prova::scriviFile(t / "scrivibile", "x");
    prova::scriviFile(t / "altrui", "x");
    ASSERT_EQ(chmod((t / "giusto").c_str(), 0755), 0);
    ASSERT_EQ(chmod((t / "scrivibile").c_str(), 0775), 0);
    ASSERT_EQ(chown((t / "altrui").c_str(), 65534, 65534), 0);
    EXPECT_EQ(eseguibileDiRoot(t / "giusto"), geteuid() == 0);
    EXPECT_FALSE(eseguibileDiRoot(t / "scrivibile"));
    EXPECT_FALSE(eseguibileDiRoot(t / "altrui"));
    EXPECT_FALSE(eseguibileDiRoot(t / "mancante"));
    EXPECT_FALSE(eseguibileDiRoot(t.percorso()));
}

TEST(AmmissioneAiutante, UnUtenteFuoriDalGruppoNonEAmmessoNeancheDaVelto) {
    // The installed executable is this very program: only the group is missing.
    prova::LuoghiDiProva luoghi;
    fs::create_directories(luoghi.radice() / "opt/velto/bin");
    fs::create_symlink(eseguibileCorrente(), luoghi.radice() / "opt/velto/bin/Velto");
    EXPECT_FALSE(inGruppoAmministratori(65534));   // nobody
    EXPECT_FALSE(ammessoDiSistema(Pari{getpid(), 65534, 65534}));
}

// A child that waits on the pipe until the test closes its writing end; `prima` runs in it first.
pid_t figlioCheAspetta(const int via[2], const std::function<void()>& prima = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(via[1]);
        if (prima) prima();
        char c;
        [[maybe_unused]] const auto n = ::read(via[0], &c, 1);
        ::_exit(0);
    }
    return pid;
}

TEST(AmmissioneAiutante, ChiTieneLAltroCapoDellaConnessione) {
    // The one that connected hands its end to a child and closes its own:
    // the child is who holds it now.
    int coppia[2], via[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    ASSERT_EQ(::pipe(via), 0);
    const pid_t figlio = figlioCheAspetta(via);
    ::close(coppia[1]);
    EXPECT_EQ(detentoriDelPari(coppia[0]), (std::set<pid_t>{figlio}));
    ::close(via[1]);
    ::waitpid(figlio, nullptr, 0);
    EXPECT_EQ(detentoriDelPari(coppia[0]), std::set<pid_t>{});
    ::close(via[0]);
    ::close(coppia[0]);
}

TEST(AmmissioneAiutante, LEseguibileSiRiconosceDalFileNonDalNome) {
    prova::LuoghiDiProva luoghi;
    const fs::path copia = luoghi.radice() / "sleep";
    fs::copy_file(fs::canonical("/bin/sleep"), copia);
    int via[2];
    ASSERT_EQ(::pipe(via), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(via[0], 0);
        ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The exec is done when the kernel names the new program: until then the child runs this test's file.
    EXPECT_TRUE(prova::aspettaChe([&] { return eseguibileE(pid, fs::canonical("/bin/sleep")); },
                                  std::chrono::seconds(30)));
    EXPECT_FALSE(eseguibileE(pid, copia));   // same bytes, another file
    EXPECT_TRUE(nelloStessoSpazioDiMontaggi(pid));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(via[0]);
    ::close(via[1]);
}

TEST(AmmissioneAiutante, UnAltroSpazioDiMontaggiNonEQuelloDellAiutante) {
    int via[2], pronto[2];
    ASSERT_EQ(::pipe(via), 0);
    ASSERT_EQ(::pipe(pronto), 0);
    const pid_t figlio = figlioCheAspetta(via, [&] {
        const char esito = ::unshare(CLONE_NEWNS) == 0 ? 1 : 0;
        [[maybe_unused]] const auto n = ::write(pronto[1], &esito, 1);
    });
    char esito = 0;
    ASSERT_EQ(::read(pronto[0], &esito, 1), 1);
    if (esito) {
        EXPECT_FALSE(nelloStessoSpazioDiMontaggi(figlio));
    }
    ::close(via[1]);
    ::waitpid(figlio, nullptr, 0);
    for (int fd : {via[0], pronto[0], pronto[1]}) ::close(fd);
    if (!esito) GTEST_SKIP() << "unshare(CLONE_NEWNS) non permesso su questa macchina";
}

}  // namespace
}  // namespace velto
