// Claude Code's scanner on a fixture home: versions, the temporary chat
// folders and real git worktrees made here with git.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "AiutiAI.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "piattaforma/Processo.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

// Runs the machine's own git inside a folder and expects exit status 0. The name, e-mail and first
// branch name go in with -c, so commits work on a machine with no git settings. ASSERT_EQ ends
// this helper only: the calling test goes on, with the failure and git's output recorded.
void git(const fs::path& cartella, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/git";
    r.argomenti = {"-C", cartella.string(), "-c", "user.name=prova", "-c", "user.email=prova@example.invalid",
                   "-c", "init.defaultBranch=main"};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    const EsitoProcesso e = eseguiProcesso(r);
    ASSERT_EQ(e.stato, 0) << e.uscita;
}

class StrumentoClaudeCodeTest : public ::testing::Test {
protected:
    // Must stay the first member: casa and temporanei are built from it, and members are
    // initialised in the order they are declared.
    prova::LuoghiDiProva luoghi;
    prova::OrologioFermo orologio;
    fs::path casa = luoghi.casa();
    // The folder name carries the numeric id of the user running the tests, so it has to be worked
    // out at run time.
    fs::path temporanei = luoghi.radice() / ("tmp/claude-" + std::to_string(::getuid()));

    // Puts a link to the real git under the fixture root. GitCheNonParteFallisceOSiBlocca swaps
    // this link for fakes, while the git() helper calls /usr/bin/git directly and is not affected.
    void SetUp() override {
        fs::create_directories(luoghi.radice() / "usr/bin");
        fs::create_symlink("/usr/bin/git", luoghi.radice() / "usr/bin/git");
    }
    // The ageing comes last because writing the file would make the folder recent again. giorni
    // counts back from the stopped clock and may be a fraction, or negative for a date in the
    // future.
    void cartella(const fs::path& p, std::int64_t byte, double giorni) {
        prova::fileAllocato(p / "dati.bin", byte);
        prova::invecchiaAlbero(p, orologio.fa(prova::giorni(giorni)));
    }
    // A project with one commit holding a 2 MiB file, and a worktree of it per name.
    fs::path progettoConWorktree(const std::vector<std::string>& nomi) {
        const fs::path p = casa / "proj";
        prova::scriviFile(p / "CLAUDE.md", "istruzioni\n");
        // The worktrees live under .claude/ inside the project: ignoring that folder keeps them
        // from showing up as untracked files of the project itself.
        prova::scriviFile(p / ".gitignore", ".claude/\n");
        git(p, {"init", "-q"});
        // Each worktree checks out its own copy of this file, so each weighs at least 2 MiB.
        prova::scriviFile(p / "grande.bin", std::string(2 * MiB, 'x'));
        git(p, {"add", "-A"});
        git(p, {"commit", "-qm", "primo"});
        // Every name becomes both a new branch and a folder, so a fresh worktree has nothing
        // unsaved and its only commit is already in a branch.
        for (const auto& n : nomi) git(p, {"worktree", "add", "-q", "-b", n, (p / ".claude/worktrees" / n).string()});
        return p;
    }
};

TEST_F(StrumentoClaudeCodeTest, SenzaCartelleNessunoStrumento) {
    EXPECT_FALSE(strumentoClaudeCode("", {}));
}

TEST_F(StrumentoClaudeCodeTest, VersioniVecchieAccantoAQuellaInUso) {
    const fs::path v = casa / ".local/share/claude/versions";
    for (const char* n : {"1.0.1", "1.0.2", "1.0.3"}) cartella(v / n, 2 * MiB, 2);
    fs::create_directories(casa / ".local/bin");
    // The link's target tells which version is in use, here 1.0.3.
    fs::create_symlink(v / "1.0.3", casa / ".local/bin/claude");
    // Taken back with nullopt right after the scan and before the first ASSERT, since a failed
    // ASSERT leaves the test and would skip the reset.
    impostaPrimaPuliziaProfonda(false);
    std::string processi = (v / "1.0.2/claude").string() + "\n";
    // The scanner is given the process list in lower case, so the test lowers the path as well.
    std::transform(processi.begin(), processi.end(), processi.begin(), ::tolower);
    auto t = strumentoClaudeCode(processi, {});
    impostaPrimaPuliziaProfonda(std::nullopt);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->installato);   // the launcher is in ~/.local/bin
    // Of the three versions 1.0.3 is in use and 1.0.2 is running, which leaves 1.0.1. The running
    // one is not listed among the untouchables either: only 1.0.3 is.
    ASSERT_EQ(prova::titoli(t->voci), std::vector<std::string>{"Claude Code 1.0.1"});
    EXPECT_TRUE(t->voci[0].consigliato);
    EXPECT_EQ(t->voci[0].spiegazione, "Una versione vecchia di Claude Code; ora usi la 1.0.3.");
    ASSERT_EQ(t->intoccabili.size(), 1u);
    EXPECT_EQ(t->intoccabili[0].nome, "Claude Code 1.0.3");

    // Without the launcher every version is old and none is ticked.
    fs::remove(casa / ".local/bin/claude");
    // The process list is empty this time, so 1.0.2 comes back too and all three are offered.
    t = strumentoClaudeCode("", {});
    ASSERT_EQ(t->voci.size(), 3u);
    for (const auto& voce : t->voci) EXPECT_FALSE(voce.consigliato);
    EXPECT_TRUE(t->intoccabili.empty());
}

TEST_F(StrumentoClaudeCodeTest, ChatFermeSalvoQuelleInUso) {
    fs::create_directories(temporanei);
    // Owner-only access is needed for the folder to be read at all: the next test shows that one
    // writable by everybody is ignored.
    fs::permissions(temporanei, fs::perms::owner_all);
    cartella(temporanei / "proj/vecchia", MiB, 3);
    // Just under the limit: 3 days counts as still, 2.99 does not.
    cartella(temporanei / "proj/quasi", 2 * MiB, 2.99);
    cartella(temporanei / "proj/aperta", 2 * MiB, 9);
    cartella(temporanei / "altro/vecchissima", MiB, 20);
    // A file held open by this very process keeps its chat folder.
    const int fd = ::open((temporanei / "proj/aperta/dati.bin").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The scan has to run while fd is open, because only that keeps the nine-day-old chat off the
    // list.
    const auto t = strumentoClaudeCode("", {});
    ::close(fd);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->installato);
    EXPECT_TRUE(t->intoccabili.empty());
    EXPECT_FALSE(t->claude);
    // Chats of different projects share one item: proj/vecchia (3 days) and altro/vecchissima (20
    // days).
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].titolo, "File temporanei di 2 chat ferme");
    EXPECT_EQ(t->voci[0].percorsi.size(), 2u);
    // The item takes the date of its most recent chat, 3 days ago and not 20.
    EXPECT_EQ(t->voci[0].data, Momento::da(orologio.fa(prova::giorni(3))));
}

TEST_F(StrumentoClaudeCodeTest, TemporaneiScrivibiliDaTuttiNonSiUsano) {
    fs::create_directories(temporanei);
    // Old and large enough to be offered, so the empty results below come from the folder's
    // permissions and then from the link.
    cartella(temporanei / "proj/vecchia", 2 * MiB, 5);
    fs::permissions(temporanei, fs::perms::all);
    EXPECT_FALSE(strumentoClaudeCode("", {}));
    // Good permissions are restored before the move, so the second refusal can only be due to the
    // link.
    fs::permissions(temporanei, fs::perms::owner_all);
    fs::rename(temporanei, luoghi.radice() / "tmp/vera");
    fs::create_symlink(luoghi.radice() / "tmp/vera", temporanei);
    EXPECT_FALSE(strumentoClaudeCode("", {})) << "a link in the shared folder is not ours to follow";
}

TEST_F(StrumentoClaudeCodeTest, WorktreeConIMotiviPerTenerli) {
    const fs::path p = progettoConWorktree({"pulito", "sporco", "staccato", "recente", "futuro"});
    const fs::path w = p / ".claude/worktrees";
    prova::scriviFile(w / "sporco/nuovo.txt", "non salvato\n");
    // A commit made on a detached HEAD is reached by no branch, so removing the worktree could
    // lose it.
    git(w / "staccato", {"checkout", "-q", "--detach"});
    prova::scriviFile(w / "staccato/altro.txt", "lavoro\n");
    git(w / "staccato", {"add", "-A"});
    git(w / "staccato", {"commit", "-qm", "fuori dai rami"});
    // Done after all the git commands and writes, which would refresh the dates. Eight days is old
    // enough to offer a worktree, six is not.
    for (const char* n : {"pulito", "sporco", "staccato"}) prova::invecchiaAlbero(w / n, orologio.fa(prova::giorni(8)));
    prova::invecchiaAlbero(w / "recente", orologio.fa(prova::giorni(6)));
    prova::invecchiaAlbero(w / "futuro", orologio.fa(prova::giorni(-2)));   // a clock set back
    // This folder is what yields the single untouchable entry checked at the end.
    fs::create_directories(casa / ".claude");

    auto t = strumentoClaudeCode("", {p.string()});
    ASSERT_TRUE(t);
    std::vector<std::string> trovati = prova::titoli(t->voci);
    // The order of the items is not part of what is checked, so they are sorted before comparing.
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, (std::vector<std::string>{
                           "Worktree «futuro» di proj — usato oggi, resta",
                           "Worktree «pulito» di proj",
                           "Worktree «recente» di proj — usato da 6 giorni, resta",
                           "Worktree «sporco» di proj — ha modifiche non salvate, resta",
                           "Worktree «staccato» di proj — il suo lavoro non è in un ramo, resta",
                       }));
    for (const auto& v : t->voci) {
        // An item is excluded exactly when its title ends with a reason to stay. Only «pulito» has
        // none, and even that one is not ticked.
        EXPECT_EQ(v.esclusa, v.titolo.find(", resta") != std::string::npos) << v.titolo;
        EXPECT_FALSE(v.consigliato);
        EXPECT_EQ(v.azione, VoceSpazio::Azione::cestino());
    }
    ASSERT_EQ(t->intoccabili.size(), 1u);
    EXPECT_EQ(t->intoccabili[0].nome, "Chat, memorie e impostazioni (~/.claude)");
}

TEST_F(StrumentoClaudeCodeTest, GitCheNonParteFallisceOSiBlocca) {
    const fs::path p = progettoConWorktree({"w"});
    // Old enough that age is no reason to keep it: whatever reason appears comes from git's
    // answers.
    prova::invecchiaAlbero(p / ".claude/worktrees/w", orologio.fa(prova::giorni(8)));
    fs::create_directories(casa / ".claude");
    const fs::path finto = luoghi.radice() / "usr/bin/git";
    struct Caso {
        const char* corpo;   // nullptr: no git at all
        const char* motivo;
    };
    // Every doubt about git keeps the worktree. A missing or hanging git reads as work outside any
    // branch, a failing one as unsaved changes. The third fake prints something if GIT_DIR or
    // GIT_CONFIG_PARAMETERS reaches it, or if core.fsmonitor=false is absent from its arguments,
    // and otherwise names only the branch w. The bare title therefore proves a cleared environment
    // and the option on each call.
    for (const Caso& c : std::vector<Caso>{
             {nullptr, "il suo lavoro non è in un ramo"},
             {"echo 'fatal: not a git repository' >&2; exit 128", "ha modifiche non salvate"},
             {"[ -n \"$GIT_DIR$GIT_CONFIG_PARAMETERS\" ] && echo \"$GIT_DIR\"; "
              "case \"$*\" in *core.fsmonitor=false*) ;; *) echo senza-protezioni;; esac; "
              "case \"$*\" in *for-each-ref*) echo refs/heads/w;; esac; exit 0",
              nullptr},
             {"exec sleep 60", "il suo lavoro non è in un ramo"},
         }) {
        // Removes the link itself and not the real git it points to, before a fake takes its path.
        fs::remove(finto);
        if (c.corpo) prova::scriviStrumentoFinto(finto, c.corpo);
        ::setenv("GIT_DIR", "/non/questo", 1);
        // GIT_DIR is set around this call only. If it were passed on, git would look at another
        // repository than the worktree.
        const auto t = strumentoClaudeCode("", {p.string()});
        ::unsetenv("GIT_DIR");
        ASSERT_TRUE(t);
        ASSERT_EQ(t->voci.size(), 1u);
        EXPECT_EQ(t->voci[0].titolo,
                  std::string("Worktree «w» di proj") + (c.motivo ? std::string(" — ") + c.motivo + ", resta" : ""));
    }
}

TEST_F(StrumentoClaudeCodeTest, StatoDelleChatAttaccatoSoloConQualcosaDaAlleggerire) {
    cartella(casa / ".claude/projects", 3 * MiB, 1);
    const auto stato = [](std::int64_t storico, std::int64_t daImpacchettare) {
        StatoClaude s;
        s.byteStorico = storico;
        s.byteDaImpacchettare = daImpacchettare;
        return s;
    };
    // The third argument supplies the state of the chats. The scanner calls it with a window of
    // 0.3 and attaches the result only when there is something to lighten.
    const auto conStorico = strumentoClaudeCode("", {}, [&](double finestra) {
        EXPECT_DOUBLE_EQ(finestra, 0.3);
        return stato(MiB, MiB);
    });
    ASSERT_TRUE(conStorico && conStorico->claude);
    const std::int64_t tutta = strumentoClaudeCode("", {}, [](double) { return StatoClaude{}; })->intoccabili[0].byte;
    // Both parts of the state, 1 MiB of history and 1 MiB to pack, are taken off the untouchable
    // size so that no byte is counted twice.
    EXPECT_EQ(conStorico->intoccabili[0].byte, tutta - 2 * MiB);
    EXPECT_FALSE(strumentoClaudeCode("", {}, [](double) { return StatoClaude{}; })->claude);
    const auto troppo = strumentoClaudeCode("", {}, [&](double) { return stato(900 * MiB, 0); });
    // 900 MiB taken from a folder of about 3 MiB stops at 0 and never turns negative.
    EXPECT_EQ(troppo->intoccabili[0].byte, 0);
}

}  // namespace
}  // namespace velto
