// The project folders made with an agent and the whole build of an analysis.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AiutiAI.h"
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

class CostruisciAnalisiAITest : public ::testing::Test {
protected:
    // Must stay declared before casa, which is initialised from it.
    prova::LuoghiDiProva luoghi;
    fs::path casa = luoghi.casa();
    std::string c(const std::string& relativo) const { return (casa / relativo).string(); }
};

TEST_F(CostruisciAnalisiAITest, ProgettiTrovatiNellaCasa) {
    // Only the last three marked folders qualify. A marker in the home itself does not count, nor
    // do those under Library, hidden folders or node_modules. proj/sub is covered by proj, and a
    // README marks nothing.
    for (const char* f : {"CLAUDE.md", "Library/x/CLAUDE.md", ".nascosta/p/AGENTS.md", "web/node_modules/m/CLAUDE.md",
                          "w/.claude/p/CLAUDE.md", "proj/CLAUDE.md", "proj/sub/AGENTS.md", "proj-b/.cursorrules",
                          "a/b/c/AGENTS.md", "altro/README.md"})
        prova::scriviFile(casa / f, "x\n");
    fs::create_directories(casa / "collegato");
    // If links were followed, proj would be found a second time under collegato. The next folder's
    // name is not valid UTF-8 and is left out of the result too.
    fs::create_symlink(casa / "proj", casa / "collegato/proj");
    prova::scriviFile(casa / "nome-\xff/CLAUDE.md", "x\n");
    EXPECT_EQ(progettiConAgente(), (std::vector<std::string>{c("a/b/c"), c("proj"), c("proj-b")}));
}

TEST_F(CostruisciAnalisiAITest, UnaCartellaIlleggibileNonFermaLaRicerca) {
    // Only root can become another user, and root itself would read the closed folder regardless
    // of its permissions.
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per leggere come un altro utente";
    prova::scriviFile(casa / "chiusa/p/CLAUDE.md", "x\n");
    prova::scriviFile(casa / "zeta/AGENTS.md", "x\n");
    fs::permissions(casa / "chiusa", fs::perms::owner_all);
    // The fixture's own folders only: the home and the temporary folder holding it.
    for (const fs::path& p : {casa, casa.parent_path(), casa / "zeta"})
        ::chmod(p.c_str(), 0755);
    // Run by an ordinary user, the folder it may not open gives nothing and the walk goes on.
    const pid_t pid = ::fork();
    // The group is given up first, because after setuid the process may no longer change it. _exit
    // ends the child without running destructors, which would delete the fixture the parent still
    // uses. Status 2 means the switch of user failed, 1 a wrong result.
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(progettiConAgente() == std::vector<std::string>{c("zeta")} ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST_F(CostruisciAnalisiAITest, RadiceDelProgettoMaiLaCasa) {
    // A marker in the home would otherwise claim every path below it: altro/target/x climbs up to
    // the home and must still find no project.
    prova::scriviFile(casa / "CLAUDE.md", "x\n");
    prova::scriviFile(casa / "proj/.codex/config.toml", "x\n");
    EXPECT_EQ(radiceProgettoAgente(c("proj/target/debug/app")), c("proj"));
    EXPECT_FALSE(radiceProgettoAgente(c("altro/target/x")));
    EXPECT_FALSE(radiceProgettoAgente("/altrove/proj/x"));
}

// Size and counted size are equal, so the items differ only by group and path.
VoceSpazio voceDelloSpazio(const std::string& gruppo, const std::string& percorso) {
    VoceSpazio v;
    v.id = gruppo + percorso;
    v.gruppo = gruppo;
    v.percorsi = {percorso};
    v.byte = v.contato = 2 * MiB;
    return v;
}

TEST_F(CostruisciAnalisiAITest, ProgettiDallUltimaAnalisiEStrumentoProgetti) {
    prova::scriviFile(casa / "app/AGENTS.md", "x\n");
    prova::scriviFile(casa / "lib/CLAUDE.md", "x\n");
    AnalisiSpazio ultima;
    // app is known only from its build item, while lib is also passed in and must appear once.
    // fuori has no marker, and lib/cache belongs to a group that does not concern projects, so
    // both stay out of the tool's items below.
    ultima.voci = {voceDelloSpazio("Compilazioni dei progetti", c("app/target")),
                   voceDelloSpazio("Generazioni nei progetti", c("lib/dist")),
                   voceDelloSpazio("Generazioni nei progetti", c("fuori/dist")),
                   voceDelloSpazio("Cache delle app", c("lib/cache"))};
    const auto progetti = progettiAgenteDa({c("lib")}, ultima);
    EXPECT_EQ(progetti, (std::vector<std::string>{c("app"), c("lib")}));
    const auto t = strumentoProgetti(ultima, progetti);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nome, "Progetti fatti con un agente");
    ASSERT_EQ(t->voci.size(), 2u);
    EXPECT_EQ(t->voci[0], ultima.voci[0]);
    EXPECT_EQ(t->voci[1], ultima.voci[1]);
    // No tool at all, rather than an empty one, when there is no earlier analysis or no project.
    EXPECT_FALSE(strumentoProgetti(std::nullopt, progetti));
    EXPECT_FALSE(strumentoProgetti(ultima, {}));
}

TEST_F(CostruisciAnalisiAITest, CasaSenzaStrumentiDiAI) {
    const AnalisiAI a = costruisciAnalisiAI(std::nullopt);
    EXPECT_TRUE(a.strumenti.empty());
    EXPECT_EQ(a.byteLiberabili(), 0);
    EXPECT_GE(a.durata, 0);
}

}  // namespace
}  // namespace velto
