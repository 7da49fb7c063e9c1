#include "aiutante/Ammissione.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "supporto/Fixture.h"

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

}  // namespace
}  // namespace velto
