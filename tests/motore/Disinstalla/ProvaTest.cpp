/*
 * Rechecks a chosen uninstallation just before it happens, and finds the running processes of an
 * app. preparaProva takes the scanned apps, the chosen app paths, the chosen leftover paths and a
 * test for "is this app open", then sorts them into what can go now, what has vanished or is
 * protected, and what is still open. The counting and weighing functions work on that result. The
 * second test starts a real process inside a bundle, because trovaAppAperte has to see it in the
 * system.
 */
#include "motore/Disinstalla/Prova.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Disinstalla/AppAperte.h"
#include "supporto/ProcessiDiProva.h"
#include "tests/motore/Disinstalla/FixtureDisinstalla.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

Resto resto(const fs::path& p, bool root, bool personale, std::int64_t byte) {
    Resto r;
    r.percorso = p.string();
    r.categoria = "Cache";
    r.root = root;
    r.personale = personale;
    r.byte = byte;
    return r;
}

// Of the three bundles, Uno's is the one created on disk. Due and Tre therefore land in sparite as
// apps, yet their leftovers stay in elementi, since a leftover is judged apart from its bundle.
TEST(Prova, TieneSoloCioCheSiPuoTogliereOra) {
    LuoghiDiProva l;
    const fs::path h = l.casa();
    const fs::path bundle = l.radice() / "Applications/Uno.app";
    fs::create_directories(bundle);
    fs::create_directories(h / "Library/Caches/com.uno");
    fs::create_directories(h / "Documents/com.uno");
    fs::create_directories(h / "Library/Application Support/Uno");

    Disinstallazione uno{{bundle.string(), "Uno", "com.uno", "", 100, {}, false, true, "", std::nullopt}, {}};
    uno.resti.push_back(resto(h / "Library/Caches/com.uno", false, false, 10));
    uno.resti.push_back(resto(h / "Documents/com.uno", false, true, 20));            // protected place
    uno.resti.push_back(resto(h / "Library/Caches/com.uno.sparita", false, false, 5));   // gone meanwhile
    uno.resti.push_back(resto(h / "Library/Application Support/Uno", true, true, 30));
    // No file is created for this receipt, and it still passes: with pacchetto set, a missing path
    // does not make the entry vanish.
    Resto ricevuta = resto(l.radice() / "var/db/receipts/com.uno.pkg.plist", true, false, 0);
    ricevuta.pacchetto = "com.uno.pkg";   // the database's entry, not a file
    ricevuta.label = std::nullopt;
    uno.resti.push_back(ricevuta);
    Disinstallazione due{{(l.radice() / "Applications/Due.app").string(), "Due", "com.due", "", 7, {}, false, false, "",
                          std::nullopt},
                         {resto(h / "Library/Caches/com.uno", false, false, 1)}};
    // The label turns this leftover into a startup service, the single one that quantiServizi
    // counts below.
    due.resti[0].label = "com.due.agente";
    due.resti[0].categoria = "Servizio all'avvio";
    Disinstallazione aperta{{(l.radice() / "Applications/Tre.app").string(), "Tre", "com.tre", "", 1, {}, false, false,
                             "", std::nullopt},
                            {resto(h / "Library/Caches/com.uno", false, false, 1)}};

    std::set<std::string> scelti;
    // Selection goes by path. Due and Tre list the same cache folder as Uno, so choosing Uno's
    // paths selects their entries too.
    for (const auto& r : uno.resti) scelti.insert(r.percorso);
    const auto p = Disinstalla::preparaProva({uno, due, aperta}, {uno.app.percorso, due.app.percorso, aperta.app.percorso},
                                             scelti, [](const std::string& nome) { return nome == "tre"; });
    // Names compare as the caller's test does: here exactly, so "Tre" is not "tre".
    ASSERT_EQ(p.app.size(), 1u);
    EXPECT_EQ(p.app[0].nome, "Uno");
    EXPECT_EQ(p.sparite, (std::vector<std::string>{(h / "Documents/com.uno").string(),
                                                   (h / "Library/Caches/com.uno.sparita").string(), due.app.percorso,
                                                   aperta.app.percorso}));
    // Uno gives the cache, the support folder and the receipt; Due and Tre give one entry each.
    // The shared cache path is not merged across apps, which makes five.
    ASSERT_EQ(p.elementi.size(), 5u);
    EXPECT_EQ(p.elementi[2].resto.pacchetto, "com.uno.pkg");
    EXPECT_EQ(p.elementi[3].app, "Due");

    // Now the open test matches "Tre". An open app is set aside whole: nothing of it is offered,
    // and its missing bundle is not reported as gone either.
    const auto chiusa = Disinstalla::preparaProva({aperta}, {aperta.app.percorso}, scelti,
                                                  [](const std::string& nome) { return nome == "Tre"; });
    EXPECT_EQ(chiusa.aperte, std::vector<std::string>{"Tre"});
    EXPECT_TRUE(chiusa.elementi.empty());
    EXPECT_TRUE(chiusa.sparite.empty());

    EXPECT_EQ(Disinstalla::quantiDiSistema(p.elementi, p.app), 3);   // the support folder, the receipt, the app
    EXPECT_EQ(Disinstalla::appConDatiTuoi(p.elementi), std::vector<std::string>{"Uno"});
    // The sum is 142: Uno's bundle weighs 100, its leftovers 10, 30 and 0, and the other two apps
    // add 1 each. The bundles of Due (7) and Tre (1) are missing and add nothing.
    EXPECT_EQ(Disinstalla::pesoProva(p.elementi, p.app), 100 + 10 + 30 + 0 + 1 + 1);
    EXPECT_EQ(Disinstalla::pesoPerSempre(p), 100 + 10 + 0 + 1 + 1) << "the person's own data goes to the Trash";
    EXPECT_EQ(Disinstalla::quantiServizi(p.elementi), 1);
    EXPECT_EQ(permessoGestioneApp(), std::nullopt);
}

TEST(AppAperte, ProcessoDentroUnPacchettoSenzaRiguardoAlleMaiuscole) {
    CartellaTemporanea t;
    const fs::path programma = t / "Prova Aperta.app/Contents/MacOS/attesa";
    fs::create_directories(programma.parent_path());
    fs::copy_file("/bin/sleep", programma);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit if exec fails, or it would go on running the test program
    // as a second copy.
    if (pid == 0) {
        ::execl(programma.c_str(), "attesa", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Polling is needed because the child may not have reached exec yet when the parent first
    // looks. EXPECT, unlike ASSERT, lets a failure continue to the kill and waitpid below.
    EXPECT_TRUE(aspettaChe([&] {
        const auto aperte = trovaAppAperte("PROVA aperta");
        return aperte.size() == 1 && aperte[0].nome == "Prova Aperta" && aperte[0].pid == std::vector<int>{pid};
    }, std::chrono::seconds(30)));
    // Part of a name is not enough: the whole bundle name has to match, letter case aside.
    EXPECT_TRUE(trovaAppAperte("Prova").empty());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace velto::prova
