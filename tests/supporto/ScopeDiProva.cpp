/*
 * Starts sleep through systemd-run in the constructor, waits until the process shows up in its
 * scope, and ends and reaps it in the destructor. When a precondition or the start fails,
 * motivoSalto_ is set and pid_ stays -1.
 */
#include "supporto/ScopeDiProva.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "piattaforma/GestoreServizi.h"

extern char** environ;

namespace velto::prova {

ScopeDiProva::ScopeDiProva() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || ::access((std::string(runtime) + "/systemd/private").c_str(), F_OK) != 0) {
        motivoSalto_ = "no user service manager runs here (systemd is not this machine's init)";
        return;
    }
    if (::access("/usr/bin/systemd-run", X_OK) != 0) {
        motivoSalto_ = "systemd-run is not installed";
        return;
    }
    // The test's own pid in the name keeps test programs running side by side from asking for the
    // same unit.
    unita_ = "app-veltoprova-" + std::to_string(::getpid()) + ".scope";
    std::vector<std::string> argomenti{"systemd-run", "--user", "--scope", "--quiet", "--unit=" + unita_, "/bin/sleep", "120"};
    std::vector<char*> argv;
    // These pointers reach into argomenti, which must stay unchanged until the spawn.
    for (auto& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/usr/bin/systemd-run", nullptr, nullptr, argv.data(), environ) != 0) {
        motivoSalto_ = "systemd-run did not start";
        return;
    }
    pid_ = pid;
    // systemd-run becomes the program once the manager has made the scope.
    const TabellaProcessi tabella;
    // The spawn returns before the scope exists, so the constructor waits for it, ten seconds at
    // most.
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (scopeDelProcesso(tabella, pid_) != unita_ && std::chrono::steady_clock::now() < fine) std::this_thread::yield();
}

ScopeDiProva::~ScopeDiProva() {
    // Without a child pid_ is -1, and kill(-1) would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace velto::prova
