// The uninstaller trial end to end, in the harness: its check lines on a
// clean run and with the fake app running, and that the fixture home is left
// as it was (the trial works in a home of its own).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "GiroProve.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

// A running program of the fake app's name is seen by every trial on the
// machine as the app being open: the two runs below never overlap, even when
// the test programs run side by side.
class UnaProvaAllaVolta {
public:
    UnaProvaAllaVolta() : fd_(::open("/tmp/velto-prova-disinstalla.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~UnaProvaAllaVolta() {
        if (fd_ >= 0) ::close(fd_);
    }
    UnaProvaAllaVolta(const UnaProvaAllaVolta&) = delete;
    UnaProvaAllaVolta& operator=(const UnaProvaAllaVolta&) = delete;

private:
    int fd_;
};

// Nothing of the trial stays in the home the harness was given.
void casaComePrima(GiroProve& g) {
    EXPECT_FALSE(fs::exists(g.luoghi.casa() / "Applications"));
    EXPECT_FALSE(fs::exists(g.luoghi.casa() / "Library/Application Support"));
    EXPECT_FALSE(fs::exists(g.luoghi.casa() / ".local/share/Trash"));
    EXPECT_EQ(avanziInCache(g.luoghi.casa() / ".cache/velto"), std::vector<fs::path>{}) << "the trial's own home goes with it";
    EXPECT_FALSE(fs::exists(g.luoghi.radice() / "nessuna"));
}

TEST(ProvaDisinstalla, TrovaTuttoLoTogliELasciaLAltraApp) {
    UnaProvaAllaVolta turno;
    GiroProve g;
    const auto file = g.uscite / "disinstalla.txt";
    // A switch given last has nothing to work on: the chain goes on past it.
    ASSERT_EQ(g.esegui({"--prova-disinstalla", file.string(), "--sonda-tasti"}).stato, 0);
    // No per-user cache folder exists here: its leftover is expected and
    // reported missing, never made at the root of the system.
    const std::string testo = leggiFile(file);
    EXPECT_TRUE(std::regex_match(
        testo, std::regex("trovati 6 resti, totale 1,6 MB:\n"
                          "  Cache\t~/Library/Caches/it\\.velto\\.prova-disinstalla\t\n"
                          "  Contenitore dell'app\t~/Library/Containers/it\\.velto\\.prova-disinstalla\\.estensione\t\n"
                          "  Dati dell'app\t~/Library/Application Support/VeltoProvaDisinstalla\t\n"
                          "  Dati dell'app\t~/Library/Application Support/it\\.velto\\.prova-disinstalla\t\n"
                          "  Finestre salvate\t~/Library/Saved Application State/it\\.velto\\.prova-disinstalla\\.savedState\t\n"
                          "  Preferenze\t~/Library/Preferences/it\\.velto\\.prova-disinstalla\\.plist\t\n"
                          "MANCANO: /nessuna/it\\.velto\\.prova-disinstalla\n"
                          "OK: la cartella dell'altra app non è fra i resti\n"
                          "prova a vuoto: 1 app, 6 resti, con password 0, aperte 0, sparite 0\n"
                          "fatte 7, saltate 0\n"
                          "OK: sparito tutto\n"
                          "OK: l'altra app è ancora lì\n"
                          "OK: 3 dati tuoi nel Cestino \\(9\\d\\d KB\\)\n"
                          "(  nel Cestino: ~/\\.local/share/Trash/files/[^/\n]+\n){3}"
                          "tolti dal Cestino i finti: 3 su 3")))
        << testo;
    casaComePrima(g);
}

TEST(ProvaDisinstalla, ConLAppApertaNonToglieNienteENonFingeRiuscita) {
    // A program that runs from inside a bundle of the fake app's name: the
    // plan leaves the app and all its leftovers, and every check says so.
    UnaProvaAllaVolta turno;
    GiroProve g;
    const fs::path programma = g.uscite / "VeltoProvaDisinstalla.app/Contents/MacOS/VeltoProvaDisinstalla";
    fs::create_directories(programma.parent_path());
    fs::copy_file("/bin/sleep", programma);
    const std::string p = programma.string();
    char* argv[] = {const_cast<char*>(p.c_str()), const_cast<char*>("60"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, p.c_str(), nullptr, nullptr, argv, environ), 0);
    const auto exe = "/proc/" + std::to_string(pid) + "/exe";
    ASSERT_TRUE(aspettaChe([&] { std::error_code ec; return fs::read_symlink(exe, ec) == programma; },
                           std::chrono::seconds(30)));

    const auto file = g.uscite / "disinstalla.txt";
    const int stato = g.esegui({"--prova-disinstalla", file.string()}).stato;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(stato, 0);
    const std::string testo = leggiFile(file);
    EXPECT_TRUE(std::regex_search(
        testo, std::regex("\nprova a vuoto: 0 app, 0 resti, con password 0, aperte 1, sparite 0\n"
                          "fatte 0, saltate 0\n"
                          "RIMASTI: /[^,\n]+/Applications/VeltoProvaDisinstalla\\.app(, /[^,\n]+){6}\n"
                          "OK: l'altra app è ancora lì\n"
                          "ERRORE: nel Cestino 0 su 3 dati tuoi\n"
                          "tolti dal Cestino i finti: 0 su 0$")))
        << testo;
    casaComePrima(g);
}

}  // namespace
}  // namespace velto::prova
