// The scan child as the application starts it: the product's entry with a
// fixture home and system root, read line by line while it runs.
#include "motore/Antivirus/ScansioneFiglia.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "motore/Antivirus/ArchiviDiProva.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;

// Holds the complete lines without their newline. The status stays -1 when the child could not be
// started, so a test expecting 0 fails instead of passing on an empty output.
struct Uscita {
    std::vector<std::string> righe;
    int stato = -1;
};

// Reads the child's lines; `suRiga` may act on each as it arrives. Ends when
// the child closes its output (or after a minute, which fails the test).
Uscita leggiFiglio(const std::vector<std::string>& argomenti, const prova::LuoghiDiProva& l,
                   const std::function<void(const std::string&, int pid)>& suRiga) {
    ProcessoFiglio figlio;
    Uscita u;
    if (!figlio.avvia(prova::richiestaVeltoDiProva(argomenti, l.casa(), l.radice()))) return u;
    // One deadline covers the whole run. Each poll gets the time still left, so a child that keeps
    // writing lines cannot push the end further away.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string resto;
    for (;;) {
        pollfd p{figlio.descrittoreUscita(), POLLIN, 0};
        const auto mancano = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        // The remaining time is cut to whole milliseconds, so 0.4 ms left counts as expired. A
        // poll that fails is treated like one that times out: the child is stopped and the test
        // fails.
        if (mancano.count() <= 0 || poll(&p, 1, static_cast<int>(mancano.count())) <= 0) {
            ADD_FAILURE() << "il figlio non finisce";
            figlio.ferma();
            break;
        }
        char b[4096];
        const ssize_t n = read(p.fd, b, sizeof b);
        // Zero means the child closed its output; a read error ends the loop in the same way.
        if (n <= 0) break;
        resto.append(b, static_cast<std::size_t>(n));
        // A read may bring half a line or several. Each complete line is taken out and the
        // unfinished tail waits in resto for the next read. Text left without a newline at the end
        // never reaches righe.
        for (auto a = resto.find('\n'); a != std::string::npos; a = resto.find('\n')) {
            u.righe.push_back(resto.substr(0, a));
            resto.erase(0, a + 1);
            // Runs between reads and before attendi is called, so a callback can signal the child
            // in the middle of its work.
            if (suRiga) suRiga(u.righe.back(), figlio.pid());
        }
    }
    // Reached after a normal end and after a forced stop alike, so the status is collected in both
    // cases.
    u.stato = figlio.attendi();
    return u;
}

// The result must be the last line. Those before it may only be progress (P) or rules (R) lines,
// and a stray one fails the test without hiding the result. No output, or a last line of another
// kind, gives nullopt.
std::optional<EsitoAntivirus> esitoDi(const Uscita& u) {
    if (u.righe.empty()) return std::nullopt;
    for (std::size_t i = 0; i + 1 < u.righe.size(); ++i)
        EXPECT_TRUE(u.righe[i].starts_with("P\t") || u.righe[i].starts_with("R\t")) << u.righe[i];
    const auto letta = ScansioneFiglia::leggiRiga(u.righe.back());
    if (const auto* e = std::get_if<EsitoAntivirus>(&letta)) return *e;
    return std::nullopt;
}

bool haRigaArchivi(const EsitoAntivirus& e) {
    return std::any_of(e.controlli.begin(), e.controlli.end(), [](const ControlloMac& c) { return c.gruppo == GruppoControllo::archivi; });
}

// The child tells its rules, by source, once loaded, and the EICAR in the downloads.
TEST(ScansioneFiglia, EicarNeiDownloadELeRegoleCaricate) {
    prova::LuoghiDiProva l;
    scriviFile(l.casa() / "Downloads/eicar.com", prova::eicar());
    const Uscita u = leggiFiglio({"--scansione-antivirus", "veloce", "--svelta"}, l, {});
    EXPECT_EQ(u.stato, 0);
    const auto e = esitoDi(u);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->modo, ModoAntivirus::veloce);
    ASSERT_EQ(e->trovati.size(), 1u);
    EXPECT_EQ(e->trovati[0].percorso, (l.casa() / "Downloads/eicar.com").string());
    EXPECT_FALSE(e->fermata);
    ASSERT_GE(u.righe.size(), 2u);
    EXPECT_EQ(u.righe[0], "P\t0\t0\tLeggo le regole contro i malware");
    // The expected line is rebuilt from the number of rules in the final result, so the test needs
    // no fixed count and also proves that the two messages agree.
    EXPECT_EQ(u.righe[1], ScansioneFiglia::rigaRegole(e->numeroRegole, 0));
}

// An Italian desktop: the downloads and desktop folders are the ones
// user-dirs.dirs names, and the light scan reads them there.
TEST(ScansioneFiglia, EicarNelleCartelleDelDesktopItaliano) {
    prova::LuoghiDiProva l;
    // The file holds $HOME literally; the child has to replace it with the fixture home for the
    // two paths below to match.
    scriviFile(l.casa() / ".config/user-dirs.dirs",
               "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\nXDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n");
    scriviFile(l.casa() / "Scaricati/eicar.com", prova::eicar());
    scriviFile(l.casa() / "Scrivania/eicar.txt", prova::eicar());
    const Uscita u = leggiFiglio({"--scansione-antivirus", "arrivi", "--svelta"}, l, {});
    const auto e = esitoDi(u);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->modo, ModoAntivirus::arrivi);
    // A set compares the paths whatever order the scan found them in.
    std::set<std::string> trovati;
    for (const auto& t : e->trovati) trovati.insert(t.percorso);
    EXPECT_EQ(trovati, (std::set<std::string>{(l.casa() / "Scaricati/eicar.com").string(),
                                              (l.casa() / "Scrivania/eicar.txt").string()}));
}

TEST(ScansioneFiglia, SenzaRegoleSoloLaPrimaRiga) {
    prova::LuoghiDiProva l;
    // The resources point to a folder that is never created. The child still exits with 0 but
    // sends no result line, so the status alone does not tell a caller that a scan took place.
    const auto esito = prova::eseguiVeltoDiProva({"--scansione-antivirus", "veloce"}, l.casa(), l.radice(),
                                                 {"VELTO_PROVA_RISORSE=" + (l.radice() / "vuota").string()});
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(esito.uscita, "P\t0\t0\tLeggo le regole contro i malware\n");
}

TEST(ScansioneFiglia, FermataNeiFileNienteArchivi) {
    prova::LuoghiDiProva l;
    // Programs big enough that the file phase lasts while the stop arrives.
    for (int i = 0; i < 8; ++i) {
        const fs::path p = l.casa() / ("Downloads/programma-" + std::to_string(i));
        scriviFile(p, "x");
        // Growing a one-byte file fills the rest with zeros without writing them one by one. Eight
        // files of 150 MiB make 1200 MiB to go through.
        fs::resize_file(p, 150u << 20);
        fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add);
    }
    // The test file inside this archive would be found if the archive phase ran, so the empty list
    // of findings shows that it did not.
    scriviFile(l.casa() / "Downloads/pacco.zip", prova::zipDiProva({{"dentro.txt", prova::eicar()}}));
    const Uscita u = leggiFiglio({"--scansione-antivirus", "arrivi"}, l, [](const std::string& riga, int pid) {
        // The signal leaves as soon as the file phase is announced. The child must take it as a
        // request to stop: it still sends its result and exits with 0, rather than dying from the
        // signal.
        if (riga.ends_with("\tControllo i file")) kill(pid, SIGTERM);
    });
    EXPECT_EQ(u.stato, 0);
    const auto e = esitoDi(u);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->fermata);
    EXPECT_FALSE(haRigaArchivi(*e));
    EXPECT_TRUE(e->trovati.empty());
}

TEST(ScansioneFiglia, FermataNegliArchiviNonSiVede) {
    prova::LuoghiDiProva l;
    scriviFile(l.casa() / "Downloads/pacco.zip", prova::zipDiProva({{"dentro.txt", prova::eicar()}}));
    const Uscita u = leggiFiglio({"--scansione-antivirus", "veloce"}, l, [](const std::string& riga, int pid) {
        // Looks for the words at the start of a field, because more text may follow them. By then
        // the file phase is over, and a stop arriving now leaves the result unmarked and the
        // archive's finding in place.
        if (riga.find("\tGuardo dentro") != std::string::npos) kill(pid, SIGTERM);
    });
    EXPECT_EQ(u.stato, 0);
    const auto e = esitoDi(u);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->fermata);
    ASSERT_TRUE(haRigaArchivi(*e));
    // The archives row closes the list of checks.
    EXPECT_EQ(e->controlli.back().gruppo, GruppoControllo::archivi);
    ASSERT_EQ(e->trovati.size(), 1u);
    // The finding names the archive on disk, not the entry inside it.
    EXPECT_EQ(e->trovati[0].percorso, (l.casa() / "Downloads/pacco.zip").string());
}

}  // namespace
}  // namespace velto
