/*
 * Checks the probes that read the running system (open files, working folders, programs, the data
 * volume, the user's cache and temporary folders) against known answers. The first three tests
 * share a fixture that starts one child process with a known program path, working folder and
 * three open files, then compare what the probes report with lsof or with the paths used to set
 * the child up. The child must have reached its final program before a probe runs, so the set-up
 * waits for that. The volume and folder tests need no child and work on temporary places and
 * environment variables.
 */
#include "motore/Analisi/Sonde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::CartellaTemporanea;
using prova::LuoghiDiProva;
using prova::scriviFile;
using prova::scriviStrumentoFinto;

// What lsof says of one process: the names of its numbered descriptors, and its working folder.
std::vector<std::string> secondoLsof(int pid, const std::string& descrittori) {
    // The -a makes lsof join the process and descriptor filters with "and"; by default it would
    // list whatever matches either one. -Fn prints one field per line, with names marked by a
    // leading n.
    const std::string uscita = eseguiComando("/usr/bin/lsof", {"-n", "-P", "-a", "-p", std::to_string(pid), "-d",
                                                               descrittori, "-Fn"});
    std::vector<std::string> nomi;
    std::size_t i = 0;
    while (i < uscita.size()) {
        // Without a final newline find gives npos, which min turns into the text's size, so the
        // last line is still read and i then steps past the end. For "n/tmp/a\n", j is 7 and the
        // name kept is the six characters "/tmp/a".
        const std::size_t j = std::min(uscita.find('\n', i), uscita.size());
        if (uscita[i] == 'n') nomi.push_back(uscita.substr(i + 1, j - i - 1));
        i = j + 1;
    }
    return nomi;
}

class Sonde : public ::testing::Test {
protected:
    CartellaTemporanea t;
    ProcessoFiglio figlio;
    fs::path cartella, dormiente;

    void SetUp() override {
        // Resolved first, because the paths reported for a running process have no links in them
        // and are compared here as plain text.
        cartella = fs::canonical(t.percorso()) / "lavoro";
        scriviFile(cartella / "uno.txt", "1");
        scriviFile(cartella / "sotto/due.txt", "2");
        scriviFile(t / "lavoro2/vicino.txt", "3");
        dormiente = fs::canonical(t.percorso()) / "DormeVelto";
        // A copy of sleep under a name of its own lets the tests find this process without
        // matching another sleep on the machine.
        fs::copy_file("/bin/sleep", dormiente);
        fs::permissions(dormiente, fs::perms::owner_all);
        // The shell opens the three files as descriptors 3, 4 and 5 and changes folder, then exec
        // replaces it with the sleeper. The pid, the descriptors and the working folder all carry
        // over, so the started process itself holds them.
        scriviStrumentoFinto(t / "avvia.sh", "exec 3<\"$1\" 4<\"$2\" 5<\"$3\"; cd \"$4\" || exit 1; exec \"$5\" 120");
        RichiestaProcesso r;
        r.eseguibile = t / "avvia.sh";
        r.argomenti = {(cartella / "uno.txt").string(), (cartella / "sotto/due.txt").string(),
                       (t / "lavoro2/vicino.txt").string(), (cartella / "sotto").string(), dormiente.string()};
        ASSERT_TRUE(figlio.avvia(r));
        // Until the exec the pid still belongs to the script, perhaps with its files not yet open.
        // Once the program path is the sleeper's, everything before the exec is done; the
        // assertion that follows turns a timeout into a failure.
        prova::aspettaChe([&] { return TabellaProcessi().eseguibile(figlio.pid()) == dormiente.string(); }, 30s);
        ASSERT_EQ
(TabellaProcessi().eseguibile(figlio.pid()), dormiente.string());
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the child is dealt with
        // while its folder still exists. It also runs when SetUp has failed.
        figlio.ferma();
        figlio.attendi();
    }
};

TEST_F(Sonde, FileApertiComeLsof) {
    const std::string sotto = cartella.string() + "/";
    std::vector<std::string> nostri = fileApertiSotto({sotto});
    std::vector<std::string> lsof;
    // The numeric range leaves out lsof's special entries such as cwd and the program itself,
    // which would otherwise add names that are not numbered open files.
    for (std::string& n : secondoLsof(figlio.pid(), "0-4095"))
        if (n.starts_with(sotto)) lsof.push_back(std::move(n));
    std::sort(nostri.begin(), nostri.end());
    std::sort(lsof.begin(), lsof.end());
    EXPECT_EQ(nostri, lsof);
    // The fixed list keeps the comparison above from passing on two empty or equally wrong
    // answers. The child's working folder also lies under this prefix, yet is not counted as an
    // open file.
    EXPECT_EQ(nostri, (std::vector<std::string>{sotto + "sotto/due.txt", sotto + "uno.txt"}));

    // A folder given without its "/" also matches a sibling that starts with the same text.
    const auto senzaBarra = fileApertiSotto({cartella.string()});
    // The third match is lavoro2/vicino.txt, whose path begins with the text of "lavoro".
    EXPECT_EQ(senzaBarra.size(), 3u);
    EXPECT_TRUE(fileApertiSotto({}).empty());
}

TEST_F(Sonde, CartelleDiLavoroComeLsof) {
    const auto lsof = secondoLsof(figlio.pid(), "cwd");
    ASSERT_EQ(lsof.size(), 1u);
    EXPECT_EQ(lsof[0], (cartella / "sotto").string());
    const auto attive = cartelleDiLavoroAttive();
    EXPECT_TRUE(attive.count(lsof[0]));
    // The root folder and an empty name are left out of the set, so neither can make a whole disk
    // look in use.
    EXPECT_FALSE(attive.count("/"));
    EXPECT_FALSE(attive.count(""));
}

TEST_F(Sonde, ProgrammiAttivi) {
    const std::string tutti = eseguibiliAttivi();
    const std::string atteso = minuscolo(dormiente.string());
    // A newline on both sides makes this a whole-line match, even for the first or last program in
    // the text.
    EXPECT_NE(("\n" + tutti + "\n").find("\n" + atteso + "\n"), std::string::npos);
    EXPECT_EQ(tutti.find("(deleted)"), std::string::npos);
    // The match ignores case and returns the caller's own spelling of the first name found, hence
    // "dormeVELTO" although the file is DormeVelto.
    EXPECT_EQ(primoProgrammaAttivo({"programma-che-non-c-e", "dormeVELTO", "DormeVelto"}), "dormeVELTO");
    EXPECT_FALSE(primoProgrammaAttivo({"programma-che-non-c-e"}));
    EXPECT_FALSE(primoProgrammaAttivo({}));

    // A program replaced on disk keeps its old path, without the kernel's mark.
    fs::remove(dormiente);
    // Linux adds " (deleted)" to the program link of a process whose file is gone; left in place,
    // it would break the match by name below.
    EXPECT_EQ(TabellaProcessi().eseguibile(figlio.pid()), dormiente.string());
    EXPECT_EQ(primoProgrammaAttivo({"DormeVelto"}), "DormeVelto");
}

TEST(SondeVolume, Volume) {
    LuoghiDiProva luoghi;
    const auto v = volumeDati();
    ASSERT_TRUE(v);
    EXPECT_GT(v->totale, 0);
    EXPECT_LE(v->libero, v->totale);
}

TEST(SondeVolume, CartelleUtente) {
    LuoghiDiProva luoghi;
    fs::create_directories(luoghi.casa() / ".cache");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaCache), fs::canonical(luoghi.casa() / ".cache").string());
    // The cache folder is the one Velto's places name, not a second reading of the environment.
    setenv("XDG_CACHE_HOME", (luoghi.casa() / "altrove").c_str(), 1);
    EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaCache), fs::canonical(luoghi.casa() / ".cache").string());
    unsetenv("XDG_CACHE_HOME");
    Luoghi spostati = luoghi.luoghi();
    spostati.cacheUtente = luoghi.casa() / "cache-spostata";
    fs::create_directories(spostati.cacheUtente);
    impostaLuoghi(spostati);
    EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaCache), fs::canonical(spostati.cacheUtente).string());
    // The places are shared by the whole process, so the moved cache folder is undone before the
    // checks that follow.
    impostaLuoghi(luoghi.luoghi());
    fs::create_directories(luoghi.casa() / "tmp");
    fs::create_directory_symlink(luoghi.casa() / "tmp", luoghi.casa() / "tmp-link");
    setenv("TMPDIR", (luoghi.casa() / "tmp-link/").c_str(), 1);
    // Both the link and the trailing slash of TMPDIR are gone from the answer. With the variable
    // unset, the result below is empty rather than a default folder.
    EXPECT_EQ(cartellaUtenteDarwin(nomeCartellaTemporanea), fs::canonical(luoghi.casa() / "tmp").string());
    unsetenv("TMPDIR");
    EXPECT_FALSE(cartellaUtenteDarwin(nomeCartellaTemporanea));
    EXPECT_FALSE(cartellaUtenteDarwin(1));
}

}  // namespace
}  // namespace velto
