#include "motore/Disinstalla/AiutiEsecutore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Disinstalla/Identita.h"
#include "supporto/ProcessiDiProva.h"
#include "tests/motore/Disinstalla/FixtureDisinstalla.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(NomeLibero, PrimoNomeNonUsato) {
    CartellaTemporanea t;
    const std::string c = t.percorso().string();
    EXPECT_EQ(Disinstalla::nomeLibero("nome.ext", c), "nome.ext");
    scriviFile(t / "nome.ext", "");
    scriviFile(t / "senza", "");
    scriviFile(t / ".nascosto", "");
    // A check that follows links would report this name as free, since the target does not exist;
    // the link itself has to be looked at.
    fs::create_directory_symlink(t / "altrove", t / "collegato.txt");   // a dangling link takes the name too
    // The number goes before the extension. The dot that begins a hidden file's name starts no
    // extension, so there the number goes at the end.
    const struct {
        std::string nome, atteso;
    } casi[] = {{"nome.ext", "nome 2.ext"}, {"senza", "senza 2"}, {".nascosto", ".nascosto 2"},
                {"collegato.txt", "collegato 2.txt"}};
    for (const auto& caso : casi) EXPECT_EQ(Disinstalla::nomeLibero(caso.nome, c), caso.atteso) << caso.nome;
    scriviFile(t / "nome 2.ext", "");
    EXPECT_EQ(Disinstalla::nomeLibero("nome.ext", c), "nome 3.ext");
}

TEST(ListaGsettings, LetturaEScritturaConVirgoletteECasiRotti) {
    EXPECT_EQ(Disinstalla::leggiListaGsettings("['a.desktop', \"b c.desktop\", 'd\\'e.desktop']\n"),
              (std::vector<std::string>{"a.desktop", "b c.desktop", "d'e.desktop"}));
    // This is how gsettings prints an empty list, with its type in front. It is a valid list with
    // no entries, which is not the same as the std::nullopt given for text that cannot be read.
    EXPECT_EQ(Disinstalla::leggiListaGsettings("@as []\n"), std::vector<std::string>{});
    for (const char* rotto : {"", "[", "['a.desktop'", "['a' 'b']", "[a.desktop]", "42", "['a',"})
        EXPECT_EQ(Disinstalla::leggiListaGsettings(rotto), std::nullopt) << rotto;
    const std::vector<std::string> voci{"x.desktop", "it's\\odd.desktop"};
    // Writing and reading back must give the same names, here with an apostrophe and a backslash,
    // which both need escaping.
    EXPECT_EQ(Disinstalla::leggiListaGsettings(Disinstalla::scriviListaGsettings(voci)), voci);
}

class Preferiti : public ::testing::Test {
protected:
    LuoghiDiProva l;
    // Set from l, so l must stay declared before it: members are initialised in order of
    // declaration.
    fs::path stato = l.radice() / "preferiti";
    fs::path chiamate = l.radice() / "chiamate";
    void SetUp() override {
        // The script logs its arguments in chiamate and refuses any key but favorite-apps. A get
        // prints the file stato, and anything else replaces it with the fourth argument, so a test
        // can read what was written and whether a write happened.
        scriviStrumentoFinto(l.radice() / "usr/bin/gsettings",
                             "echo \"$*\" >> '" + chiamate.string() + "'\n"
                             "[ \"$3\" = favorite-apps ] || exit 1\n"
                             "if [ \"$1\" = get ]; then cat '" + stato.string() + "'; else printf '%s\\n' \"$4\" > '" +
                                 stato.string() + "'; fi");
    }
};

TEST_F(Preferiti, LAppTogliaLasciaGliAltriEUnaListaRottaNonSiTocca) {
    scriviFile(stato, "['org.x.Uno.desktop', 'firefox-esr.desktop', 'org.x.Due.desktop']\n");
    // The answer follows the order of the question, not that of the dock, and leaves out names the
    // dock does not have.
    EXPECT_EQ(Disinstalla::nelDock({"org.x.Due.desktop", "assente.desktop", "org.x.Uno.desktop"}),
              (std::vector<std::string>{"org.x.Due.desktop", "org.x.Uno.desktop"}));
    EXPECT_EQ(Disinstalla::togliDalDock({"org.x.Uno.desktop", "org.x.Due.desktop"}), 2);
    EXPECT_EQ(leggiFile(stato), "['firefox-esr.desktop']\n");

    // Clears the log of the calls above, so that a "set" found below could only come from the next
    // one.
    fs::remove(chiamate);
    EXPECT_EQ(Disinstalla::togliDalDock({"assente.desktop"}), 0);   // nothing there: nothing written
    EXPECT_EQ(leggiFile(chiamate).find("set"), std::string::npos);

    // A list that cannot be read must be left exactly as it is: taking it for an empty one and
    // writing it back would lose the user's favourites.
    scriviFile(stato, "['rotto.desktop'");
    EXPECT_EQ(Disinstalla::togliDalDock({"rotto.desktop"}), 0);
    EXPECT_EQ(leggiFile(stato), "['rotto.desktop'");
    // With no tool to ask, the answer is an empty list rather than an error.
    fs::remove(l.radice() / "usr/bin/gsettings");
    EXPECT_TRUE(Disinstalla::nelDock({"rotto.desktop"}).empty());
}

// Starts programma as a child, with argomenti beginning at argv[0]. The caller has to collect it
// with waitpid, both to learn how it ended and to leave no zombie.
pid_t avviaDa(const fs::path& programma, std::vector<const char*> argomenti) {
    // execv needs a null pointer at the end. It is added before the fork, so the child allocates
    // nothing and goes straight to execv or _exit.
    argomenti.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(programma.c_str(), const_cast<char* const*>(argomenti.data()));
        ::_exit(127);
    }
    return pid;
}

TEST(ChiudiProcessi, TerminaEPoiUccideChiIgnora) {
    CartellaTemporanea t;
    const fs::path app = t / "Ostinata.app";
    fs::create_directories(app / "Contents/MacOS");
    // Copied so that the running program's path lies inside the app, as processiDellApp needs to
    // find it.
    fs::copy_file("/bin/sleep", app / "Contents/MacOS/dorme");
    fs::copy_file("/bin/sh", app / "Contents/MacOS/ostinato");
    const pid_t dorme = avviaDa(app / "Contents/MacOS/dorme", {"dorme", "60"});
    const std::string pronto = (t / "pronto").string();
    // The file pronto appears only after TERM is being ignored, so waiting for it rules out a
    // signal that comes too early. The loop uses only a shell builtin and starts no child that
    // would upset the count of two.
    const std::string corpo = "trap '' TERM; : > '" + pronto + "'; while :; do :; done";
    const pid_t ostinato = avviaDa(app / "Contents/MacOS/ostinato", {"ostinato", "-c", corpo.c_str()});
    ASSERT_TRUE(aspettaChe([&] {
        // The file speaks for the stubborn shell, the count for both: until its execv, a child
        // still runs the test program and does not belong to the app.
        return fs::exists(pronto) && Disinstalla::processiDellApp(app.string()).size() == 2;
    }, std::chrono::seconds(30)));
    std::vector<int> chiesti;
    Disinstalla::chiudiProcessi(app.string(), [&](const std::vector<int>& pid) {
        chiesti.insert(chiesti.end(), pid.begin(), pid.end());
        // Answering that there is no window sends chiudiProcessi on to TERM, and to KILL for those
        // that remain.
        return EsitoChiusuraFinestre::nessunaFinestra;
    });
    EXPECT_EQ(chiesti.size(), 2u);   // the window manager is asked first, for each
    int stato = 0;
    // Both children must be collected here: they are gone for good before the second call below,
    // which expects to find nothing running.
    ASSERT_EQ(::waitpid(dorme, &stato, 0), dorme);
    EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGTERM);
    ASSERT_EQ(::waitpid(ostinato, &stato, 0), ostinato);
    EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL);

    // Nothing runs from it now: nothing is asked or signalled, and nothing
    // waits (a wait would last the 1.5 s given to the stubborn ones).
    int chiestiDopo = 0;
    const auto inizio = std::chrono::steady_clock::now();
    Disinstalla::chiudiProcessi(app.string(), [&](const std::vector<int>&) {
        ++chiestiDopo;
        return EsitoChiusuraFinestre::nessunaFinestra;
    });
    EXPECT_EQ(chiestiDopo, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(1500));
}

// The counterpart of the test above: here the callback reports that a window was asked to close,
// and the process stays.
TEST(ChiudiProcessi, FinestraChiestaNessunSegnaleFinoAllUltimo) {
    CartellaTemporanea t;
    const fs::path app = t / "Con Finestra.app";
    fs::create_directories(app / "Contents/MacOS");
    fs::copy_file("/bin/sleep", app / "Contents/MacOS/dorme");
    const pid_t dorme = avviaDa(app / "Contents/MacOS/dorme", {"dorme", "60"});
    ASSERT_TRUE(aspettaChe([&] { return Disinstalla::processiDellApp(app.string()).size() == 1; },
                           std::chrono::seconds(30)));
    // It had a window and did not close: no TERM, only the KILL after the wait.
    Disinstalla::chiudiProcessi(app.string(), [](const std::vector<int>&) { return EsitoChiusuraFinestre::chiesta; });
    int stato = 0;
    ASSERT_EQ(::waitpid(dorme, &stato, 0), dorme);
    // sleep does not resist TERM, so an earlier TERM would have ended it and shown up here; KILL
    // as the cause proves that none was sent.
    EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL);
}

}  // namespace
}  // namespace velto::prova
