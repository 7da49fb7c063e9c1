/*
 * Checks which paths fileDaControllare returns in the modes arrivi, veloce and profonda, inside a
 * home and a system root made for the test. Tests write files there, then set permissions, ages,
 * owners or links, and last ask for the list and look up exact path strings in it. Ages come after
 * the writes, because creating an entry refreshes its folder's time. Some tests also pass a vector
 * that receives rows about walks cut short. The stop flag fermataRichiesta is global, so the
 * fixture lowers it again after each test.
 */
#include "motore/Antivirus/FileDaControllare.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;
// Decimal megabytes: 20 MB is 20,000,000 bytes, well over the 10 MiB limit (10,485,760), and 5 MB
// is well under it.
constexpr long long MB = 1'000'000;

// The bit is added to the permissions already there; replacing them would take away the owner's
// read permission too.
void eseguibile(const fs::path& p) { fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add); }

// Works on folders as well as files. A folder's time moves again when an entry is created in it,
// so call this once the tree is complete.
void vecchioDiGiorni(const fs::path& p, int giorni) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * giorni));
}

// Compares whole path strings, so a link's own name and the path of its target are two different
// answers.
bool contiene(const std::vector<std::string>& lista, const fs::path& p) {
    return std::find(lista.begin(), lista.end(), p.string()) != lista.end();
}

class FileDaControllareProva : public ::testing::Test {
protected:
    // Without this, a test that raises the flag would cut short the walks of whichever test runs
    // next in the same process.
    void TearDown() override { fermataRichiesta = false; }
    // An empty argument gives the home with a trailing separator, which the stop test uses as a
    // prefix for everything below the home.
    fs::path casa(const char* p) const { return l_.casa() / p; }
    fs::path radice(const char* p) const { return l_.radice() / p; }
    prova::LuoghiDiProva l_;
};

TEST_F(FileDaControllareProva, ArriviPerTagliaEdEta) {
    // Three files of the same 20 MB part ways here: the image is too big and cannot run,
    // "programma" gets in by its execute bit, and "grosso.sh" gets in by its extension, without
    // that bit.
    prova::fileAllocato(casa("Downloads/immagine.dmg"), 20 * MB);
    prova::fileAllocato(casa("Downloads/programma"), 20 * MB);
    eseguibile(casa("Downloads/programma"));
    prova::fileAllocato(casa("Downloads/grosso.sh"), 20 * MB);
    prova::fileAllocato(casa("Downloads/documento.pdf"), 5 * MB);
    scriviFile(casa("Downloads/vecchio.txt"), "x");
    // One day past the 30 that arrivi looks back, so the other two modes list this file and arrivi
    // does not.
    vecchioDiGiorni(casa("Downloads/vecchio.txt"), 31);
    for (ModoAntivirus modo : {ModoAntivirus::arrivi, ModoAntivirus::veloce, ModoAntivirus::profonda}) {
        SCOPED_TRACE(std::string(testoModo(modo)));
        const auto lista = fileDaControllare(modo);
        EXPECT_FALSE(contiene(lista, casa("Downloads/immagine.dmg")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/programma")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/grosso.sh")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/documento.pdf")));
        // The expected value itself depends on the mode: false for arrivi, true for veloce and
        // profonda.
        EXPECT_EQ(contiene(lista, casa("Downloads/vecchio.txt")), modo != ModoAntivirus::arrivi);
    }
}

// A link met on the walks is read by the real path of what it leads to, when
// that is a regular file inside the places Velto reads, under the walk's own
// rules; a link out of them, to a FIFO or to nothing adds nothing.
TEST_F(FileDaControllareProva, ICollegamentiSiLegginoPerCioCuiPortano) {
    // The targets are plain text without an execute bit, which the home walk would not take by
    // itself, so finding them in the list shows that the links were followed.
    scriviFile(casa("Documenti/vero.txt"), "x");
    scriviFile(casa("Documenti/sulla-scrivania.txt"), "x");
    prova::fileAllocato(casa("Documenti/grande.pdf"), 20 * MB);
    scriviFile(radice("etc/ombra"), "x");
    ::mkfifo(casa("Documenti/tubo").c_str(), 0600);
    // create_symlink does not make parent folders, so both must exist before the links are placed.
    fs::create_directories(casa("Downloads"));
    fs::create_directories(casa("Desktop"));
    fs::create_symlink(casa("Documenti/vero.txt"), casa("Downloads/a-vero"));
    // A relative target is resolved from the folder that holds the link, here Desktop, and not
    // from the process's working directory.
    fs::create_symlink("../Documenti/sulla-scrivania.txt", casa("Desktop/a-scrivania"));
    fs::create_symlink(casa("Documenti/grande.pdf"), casa("Downloads/a-grande.pdf"));
    fs::create_symlink(radice("etc/ombra"), casa("Downloads/a-ombra"));
    // Opening a FIFO for reading waits until somebody writes to it, so listing this one could hang
    // whatever reads the files later.
    fs::create_symlink(casa("Documenti/tubo"), casa("Downloads/a-tubo"));
    fs::create_symlink(casa("Documenti/niente"), casa("Downloads/rotto"));
    const auto lista = fileDaControllare(ModoAntivirus::arrivi);
    EXPECT_TRUE(contiene(lista, casa("Documenti/vero.txt")));
    EXPECT_TRUE(contiene(lista, casa("Documenti/sulla-scrivania.txt")));
    EXPECT_FALSE(contiene(lista, casa("Documenti/grande.pdf")));   // the downloads' size rule
    // The links' own names stay out even when the target is accepted: for a-vero the list has
    // Documenti/vero.txt and not Downloads/a-vero.
    for (const char* p : {"Downloads/a-vero", "Downloads/a-ombra", "Downloads/a-tubo", "Downloads/rotto"})
        EXPECT_FALSE(contiene(lista, casa(p))) << p;
    EXPECT_FALSE(contiene(lista, radice("etc/ombra")));
    EXPECT_FALSE(contiene(lista, casa("Documenti/tubo")));
}

TEST_F(FileDaControllareProva, ProfondaSoloCioCheGiraFuoriDaiPostiEsclusi) {
    scriviFile(radice("Library/Apple/strumento"), "x");
    eseguibile(radice("Library/Apple/strumento"));
    scriviFile(casa("Library/Developer/CoreSimulator/sim"), "x");
    eseguibile(casa("Library/Developer/CoreSimulator/sim"));
    // The counterpart of the Library/Apple file: same content and same execute bit in a folder
    // that is not excluded, so the difference in result comes from the place alone.
    scriviFile(radice("Library/Altro/strumento"), "x");
    eseguibile(radice("Library/Altro/strumento"));
    scriviFile(radice("Library/Altro/dati.txt"), "x");
    scriviFile(casa("progetti/build/app"), "x");
    eseguibile(casa("progetti/build/app"));
    // No execute bit is set here; the .py extension is enough for the home walk.
    scriviFile(casa("progetti/note.py"), "x");
    // The quarantined file and the one in the trash below can both run, so it is their place that
    // keeps them out.
    scriviFile(casa(".local/share/velto/Quarantena/1/virus"), "x");
    eseguibile(casa(".local/share/velto/Quarantena/1/virus"));
    scriviFile(casa("Downloads/Quarantena/x"), "x");   // the quarantine's name elsewhere is no quarantine
    scriviFile(casa(".local/share/Trash/files/buttato"), "x");
    eseguibile(casa(".local/share/Trash/files/buttato"));
    fs::create_symlink(radice("Library/Altro/strumento"), casa("progetti/collegamento"));
    const auto lista = fileDaControllare(ModoAntivirus::profonda);
    EXPECT_FALSE(contiene(lista, radice("Library/Apple/strumento")));
    EXPECT_FALSE(contiene(lista, casa("Library/Developer/CoreSimulator/sim")));
    EXPECT_TRUE(contiene(lista, radice("Library/Altro/strumento")));
    EXPECT_FALSE(contiene(lista, radice("Library/Altro/dati.txt")));
    EXPECT_TRUE(contiene(lista, casa("progetti/build/app")));
    EXPECT_TRUE(contiene(lista, casa("progetti/note.py")));
    EXPECT_FALSE(contiene(lista, casa(".local/share/velto/Quarantena/1/virus")));
    EXPECT_TRUE(contiene(lista, casa("Downloads/Quarantena/x")));
    EXPECT_FALSE(contiene(lista, casa(".local/share/Trash/files/buttato")));
    EXPECT_FALSE(contiene(lista, casa("progetti/collegamento")));
    // The link in progetti leads to this same file, which the system walk finds too; the two ways
    // must give one entry.
    EXPECT_EQ(std::count(lista.begin(), lista.end(), radice("Library/Altro/strumento").string()), 1);
}

TEST_F(FileDaControllareProva, VeloceSoloAppCambiateDaPoco) {
    scriviFile(radice("Applications/Nuova.app/Contents/MacOS/Nuova"), "x");
    eseguibile(radice("Applications/Nuova.app/Contents/MacOS/Nuova"));
    scriviFile(radice("Applications/Vecchia.app/Contents/MacOS/Vecchia"), "x");
    eseguibile(radice("Applications/Vecchia.app/Contents/MacOS/Vecchia"));
    // A helper changed deep inside does not make the app recent.
    scriviFile(radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto"), "x");
    // This helper and the folders a and a/b keep today's time on purpose, as does Vecchia.app
    // itself, since the loop below does not age them.
    eseguibile(radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto"));
    // The folders need ageing as well as the program: writing the files has just given them the
    // current time. This must stay after the last write into the bundle.
    for (const char* p : {"Applications/Vecchia.app/Contents/MacOS/Vecchia", "Applications/Vecchia.app/Contents/MacOS",
                          "Applications/Vecchia.app/Contents/Helpers", "Applications/Vecchia.app/Contents"})
        vecchioDiGiorni(radice(p), 40);
    const auto lista = fileDaControllare(ModoAntivirus::veloce);
    EXPECT_TRUE(contiene(lista, radice("Applications/Nuova.app/Contents/MacOS/Nuova")));
    EXPECT_FALSE(contiene(lista, radice("Applications/Vecchia.app/Contents/MacOS/Vecchia")));
    EXPECT_FALSE(contiene(lista, radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto")));
}

TEST_F(FileDaControllareProva, ArriviLaScrivaniaSoloInCimaEUnaFermataNonCammina) {
    scriviFile(casa("Desktop/nuovo.txt"), "x");
    scriviFile(casa("Desktop/sotto/dentro.txt"), "x");
    scriviFile(casa("Library/LaunchAgents/agente.plist"), "x");
    scriviFile(casa("Downloads/nuovo.txt"), "x");
    auto lista = fileDaControllare(ModoAntivirus::arrivi);
    // The two desktop files differ only in depth: the one at the top is an arrival, the one inside
    // "sotto" is not.
    EXPECT_TRUE(contiene(lista, casa("Desktop/nuovo.txt")));
    EXPECT_FALSE(contiene(lista, casa("Desktop/sotto/dentro.txt")));
    EXPECT_TRUE(contiene(lista, casa("Library/LaunchAgents/agente.plist")));
    // Raised before the call, so the walk starts with a stop already requested. It must still
    // return, and with little in hand.
    fermataRichiesta = true;
    lista = fileDaControllare(ModoAntivirus::arrivi);
    // The programs running on this machine come in too; of the home, only the first file.
    std::erase_if(lista, [&](const std::string& p) { return !p.starts_with(casa("").string()); });
    // One file still gets through, and it is the desktop's, ahead of the downloads and the launch
    // agent. Changing the order of the places would change this expectation.
    EXPECT_EQ(lista, std::vector<std::string>{casa("Desktop/nuovo.txt").string()});
}

// An Italian home: the desktop and the downloads under the names user-dirs.dirs gives them.
void casaItaliana(const fs::path& casa, const std::string& scrivania = "Scrivania",
                  const std::string& scaricati = "Scaricati") {
    // $HOME is written as literal text, as in a real user-dirs.dirs, and the reader has to expand
    // it. With the defaults the first line is XDG_DESKTOP_DIR="$HOME/Scrivania".
    scriviFile(casa / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/" + scrivania +
                                                   "\"\nXDG_DOWNLOAD_DIR=\"$HOME/" + scaricati + "\"\n");
}

// The desktop's top level is an arrival folder of every mode, by the downloads'
// rule (under 10 MiB, or able to run); only `arrivi` looks back no more than
// 30 days. Its folders are the home walk's, which takes only what can run.
TEST_F(FileDaControllareProva, LaScrivaniaInCimaInOgniModo) {
    // Must come before the list is asked for: this file is what makes Scrivania count as the
    // desktop.
    casaItaliana(l_.casa());
    // Small and without an execute bit, so its size is what lets it in.
    scriviFile(casa("Scrivania/ricevuta.com"), std::string(68, 'x'));
    scriviFile(casa("Scrivania/vecchia.txt"), "x");
    vecchioDiGiorni(casa("Scrivania/vecchia.txt"), 31);
    prova::fileAllocato(casa("Scrivania/immagine.iso"), 20 * MB);
    prova::fileAllocato(casa("Scrivania/grosso.sh"), 20 * MB);
    scriviFile(casa("Scrivania/cartella/dentro.txt"), "x");
    for (ModoAntivirus modo : {ModoAntivirus::arrivi, ModoAntivirus::veloce, ModoAntivirus::profonda}) {
        SCOPED_TRACE(std::string(testoModo(modo)));
        const auto lista = fileDaControllare(modo);
        // Exactly one, because in the deep mode the home walk can pass over the desktop again.
        EXPECT_EQ(std::count(lista.begin(), lista.end(), casa("Scrivania/ricevuta.com").string()), 1);
        EXPECT_TRUE(contiene(lista, casa("Scrivania/grosso.sh")));
        EXPECT_EQ(contiene(lista, casa("Scrivania/vecchia.txt")), modo != ModoAntivirus::arrivi);
        EXPECT_FALSE(contiene(lista, casa("Scrivania/immagine.iso")));
        // A plain text one level down fails both ways: it is not at the desktop's top, and the
        // home walk wants something that can run.
        EXPECT_FALSE(contiene(lista, casa("Scrivania/cartella/dentro.txt")));
    }
}

// One file reached by two ways is listed once, at its first place: the desktop
// as an arrival folder and in the home walk, a desktop that is a link to a
// folder of the home, a desktop that is the downloads folder. Two hard links
// are two names, each listed.
TEST_F(FileDaControllareProva, UnFileRaggiuntoDaDueVieUnaVoltaSola) {
    // When file and altraVia are equal, the two ways meet on the same path; when they differ, the
    // desktop is a link and one file has two possible names.
    struct Caso {
        const char* nome;
        std::string scrivania;
        fs::path file;        // as the desktop's way names it
        fs::path altraVia;    // as the other way names it
    };
    const std::vector<Caso> casi{
        {"desktop and home walk", "Scrivania", casa("Scrivania/programma"), casa("Scrivania/programma")},
        {"desktop through a link", "Scrivania", casa("Scrivania/programma"), casa("Dati/Scrivania/programma")},
        {"desktop is the downloads", "Scaricati", casa("Scaricati/programma"), casa("Scaricati/programma")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty home. A link or a program left by the case before would
        // add paths and spoil the counts.
        fs::remove_all(l_.casa());
        casaItaliana(l_.casa(), c.scrivania);
        // Written by the real path first. Writing through c.file would create Scrivania as a real
        // folder, and the link made below could then not take its place.
        scriviFile(c.altraVia, "#!/bin/sh\n");
        eseguibile(c.altraVia);
        if (c.file != c.altraVia) fs::create_directory_symlink(c.altraVia.parent_path(), c.file.parent_path());
        scriviFile(casa("Scaricati/a"), "x");
        // Both names share one inode, so duplicates cannot be recognised by inode alone: a and b
        // must both stay in the list.
        fs::create_hard_link(casa("Scaricati/a"), casa("Scaricati/b"));
        // The deep mode is needed so that the home walk takes part as the second way.
        const auto lista = fileDaControllare(ModoAntivirus::profonda);
        const auto quante = [&](const fs::path& p) { return std::count(lista.begin(), lista.end(), p.string()); };
        EXPECT_EQ(quante(c.file), 1);
        // In the linked case the desktop's name wins and the real path is absent:
        // Scrivania/programma once, Dati/Scrivania/programma not at all. With equal paths this
        // check would contradict the one above.
        if (c.file != c.altraVia) {
            EXPECT_EQ(quante(c.altraVia), 0);
        }
        EXPECT_EQ(quante(casa("Scaricati/a")) + quante(casa("Scaricati/b")), 2);
    }
}


void diAltri(const fs::path& p) {
    // lchown changes a link itself and not its target. ASSERT needs a void function and leaves
    // just this helper when it fails; the calling test goes on.
    ASSERT_EQ(::lchown(p.c_str(), 65534, 65534), 0) << p;
}

// The shared temporary folders: only this user's files that can run or unpack,
// never inside another user's folder, whatever lies there.
TEST_F(FileDaControllareProva, LeTemporaneeSoloITuoiProgrammiEArchivi) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
    const fs::path tmp = radice("tmp"), vartmp = radice("var/tmp");
    scriviFile(tmp / "nota.txt", "x");
    scriviFile(tmp / "installa.sh", "x");
    // The literal is split because E is a hexadecimal digit: in one piece, "\x7fE" would be read
    // as a single longer escape. With no extension and no execute bit, the file is recognised by
    // these first bytes.
    scriviFile(tmp / "senza-nome", "\x7f" "ELF");
    scriviFile(tmp / "pacchetto.deb", "x");
    scriviFile(tmp / "Fattura.desktop", "[Desktop Entry]\n");
    scriviFile(tmp / "compilazione/a/b/programma", "x");
    eseguibile(tmp / "compilazione/a/b/programma");
    scriviFile(vartmp / "archivio.zip", "x");
    scriviFile(tmp / "altrui.sh", "x");
    diAltri(tmp / "altrui.sh");
    scriviFile(tmp / "altrui/dentro.sh", "x");
    scriviFile(tmp / "altrui/mio.sh", "x");   // yours, in another user's folder: never reached
    // Ownership is given away after the contents are written, the inner file before its folder.
    // mio.sh keeps this user as owner, so what excludes it is the folder above it.
    diAltri(tmp / "altrui/dentro.sh");
    diAltri(tmp / "altrui");
    fs::permissions(tmp / "altrui", fs::perms::owner_all);
    ::mkfifo((tmp / "tubo.sh").c_str(), 0700);
    fs::create_directories(tmp / "chiusa");
    fs::permissions(tmp / "chiusa", fs::perms::none);
    fs::create_symlink(casa("Downloads"), tmp / "collegamento.sh");
    std::vector<ControlloMac> righe;
    // The second argument is where the walk reports what it could not finish; the other tests
    // leave it out when they need just the list.
    const auto lista = fileDaControllare(ModoAntivirus::veloce, &righe);
    for (const char* p : {"installa.sh", "senza-nome", "pacchetto.deb", "Fattura.desktop", "compilazione/a/b/programma"})
        EXPECT_TRUE(contiene(lista, tmp / p)) << p;
    EXPECT_TRUE(contiene(lista, vartmp / "archivio.zip"));
    for (const char* p : {"nota.txt", "altrui.sh", "altrui/dentro.sh", "altrui/mio.sh", "tubo.sh", "collegamento.sh"})
        EXPECT_FALSE(contiene(lista, tmp / p)) << p;
    EXPECT_TRUE(righe.empty()) << "nothing was cut short";
}

// A deep tree or a crowded folder ends the walk with a row that says so.
TEST_F(FileDaControllareProva, LeTemporaneeSiFermanoConUnaRiga) {
    fs::path profonda = radice("tmp");
    // Two levels past the limit, taken from the constant itself, so the file stays out of reach if
    // the limit is changed.
    for (int i = 0; i < limitiAntivirus::massimaProfonditaTemporanee + 2; ++i) profonda /= "c";
    scriviFile(profonda / "in-fondo.sh", "x");
    scriviFile(radice("tmp/vicino.sh"), "x");
    std::vector<ControlloMac> righe;
    auto lista = fileDaControllare(ModoAntivirus::arrivi, &righe);
    EXPECT_FALSE(contiene(lista, profonda / "in-fondo.sh"));
    // Stopping at the limit does not discard what was found: the file near the top is still listed
    // beside the row.
    EXPECT_TRUE(contiene(lista, radice("tmp/vicino.sh")));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].titolo, "Cartelle temporanee guardate in parte");
    // The row names the temporary folder where the walk began, not the deep folder where it
    // stopped.
    EXPECT_EQ(righe[0].dettagli, std::vector<std::string>{radice("tmp").string()});

    // Removes the first cause, so that the row expected next can come from var/tmp alone.
    fs::remove_all(radice("tmp/c"));
    fs::create_directories(radice("var/tmp"));
    // The <= makes one file more than the limit, since i starts at 0.
    for (std::int64_t i = 0; i <= limitiAntivirus::massimeVociTemporanee; ++i)
        std::ofstream(radice("var/tmp") / ("f" + std::to_string(i)));
    // Emptied so that the size checked below counts the second call's rows and not the first's as
    // well.
    righe.clear();
    lista = fileDaControllare(ModoAntivirus::arrivi, &righe);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].dettagli, std::vector<std::string>{radice("var/tmp").string()});
    EXPECT_TRUE(contiene(lista, radice("tmp/vicino.sh")));
}

// Linux's start-up places and the user's own programs are read in every mode;
// Velto's own programs never.
TEST_F(FileDaControllareProva, IPostiDiLinuxInOgniModo) {
    // The start-up entries and services are written below as plain files and never made
    // executable: these places are read for what they hold, whatever the permissions.
    const char* nellaCasa[] = {".config/autostart/avvio.desktop", ".config/systemd/user/ombra.service",
                               ".local/share/systemd/user/altra.service", ".local/bin/strumento"};
    const char* nelSistema[] = {"etc/xdg/autostart/tutti.desktop", "etc/systemd/system/demone.service",
                                "usr/lib/systemd/user/pacchetto.service", "etc/cron.d/lavoro", "etc/crontab",
                                "opt/programma/bin/programma", "var/lib/flatpak/exports/bin/org.esempio.App"};
    for (const char* p : nellaCasa) scriviFile(casa(p), "x");
    for (const char* p : nelSistema) scriviFile(radice(p), "x");
    eseguibile(casa(".local/bin/strumento"));
    eseguibile(radice("opt/programma/bin/programma"));
    // Sits beside a program that is listed; in this folder the execute bit decides.
    scriviFile(radice("opt/programma/bin/leggimi.txt"), "x");
    scriviFile(radice("opt/velto/bin/Velto"), "x");
    eseguibile(radice("opt/velto/bin/Velto"));
    // A link with a service's name that leads to an endless device. It is not a regular file, and
    // reading it to the end would never finish.
    fs::create_symlink("/dev/zero", casa(".config/systemd/user/zero.service"));
    for (ModoAntivirus modo : {ModoAntivirus::arrivi, ModoAntivirus::veloce, ModoAntivirus::profonda}) {
        SCOPED_TRACE(std::string(testoModo(modo)));
        const auto lista = fileDaControllare(modo);
        for (const char* p : nellaCasa) EXPECT_TRUE(contiene(lista, casa(p))) << p;
        for (const char* p : nelSistema) EXPECT_TRUE(contiene(lista, radice(p))) << p;
        EXPECT_FALSE(contiene(lista, radice("opt/programma/bin/leggimi.txt")));
        EXPECT_FALSE(contiene(lista, radice("opt/velto/bin/Velto")));
        EXPECT_FALSE(contiene(lista, casa(".config/systemd/user/zero.service")));
        // Running programs also enter the list, and this test is one of them; its own executable
        // has to be left out.
        EXPECT_FALSE(contiene(lista, eseguibileCorrente()));
    }
}

}  // namespace
}  // namespace velto
