#include "ProcessiVelto.h"

#include <signal.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace velto::prova {

namespace fs = std::filesystem;

std::vector<std::string> ambientePulito() {
    std::vector<std::string> env;
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        if (voce.starts_with("HOME=") || voce.starts_with("DISPLAY=") || voce.starts_with("WAYLAND_DISPLAY=") ||
            voce.starts_with("QT_QPA_PLATFORM=") || voce.starts_with("VELTO_") ||
            voce.starts_with("XDG_RUNTIME_DIR="))
            continue;
        env.emplace_back(voce);
    }
    return env;
}

std::unique_ptr<ProcessoFiglio> avviaCopia(const fs::path& eseguibile, const std::vector<std::string>& argomenti,
                                           const std::vector<std::string>& ambiente) {
    RichiestaProcesso r;
    r.eseguibile = eseguibile;
    r.argomenti = argomenti;
    r.ambiente = ambiente;
    auto p = std::make_unique<ProcessoFiglio>();
    if (!p->avvia(r)) return nullptr;
    return p;
}

bool aspettaChe(const std::function<bool()>& condizione, std::chrono::milliseconds limite) {
    const auto fine = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fine) {
        if (condizione()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condizione();
}

bool processoVivo(int pid) {
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    // A child that has exited but is not reaped yet is not alive.
    char stato = '?';
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        if (std::fscanf(f, "%*d (%*[^)]) %c", &stato) != 1) stato = '?';
        std::fclose(f);
    }
    return stato != 'Z';
}

std::unique_ptr<ServerX> ServerX::avvia(const std::string& geometria) {
    fs::path xvfb;
    for (const char* c : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (::access(c, X_OK) == 0) xvfb = c;
    if (xvfb.empty()) return nullptr;
    for (int tentativo = 0; tentativo < 20; ++tentativo) {
        const int numero = 100 + (::getpid() * 7 + tentativo * 13) % 800;
        const fs::path presa = "/tmp/.X11-unix/X" + std::to_string(numero);
        if (fs::exists(presa) || fs::exists("/tmp/.X" + std::to_string(numero) + "-lock")) continue;
        auto p = avviaCopia(xvfb, {":" + std::to_string(numero), "-screen", "0", geometria, "-nolisten", "tcp", "-br"},
                            ambientePulito());
        if (!p) return nullptr;
        const int pid = p->pid();
        if (aspettaChe([&] { return fs::exists(presa) || !processoVivo(pid); }, std::chrono::seconds(10)) &&
            processoVivo(pid)) {
            std::unique_ptr<ServerX> s(new ServerX);
            s->processo_ = std::move(p);
            s->display_ = ":" + std::to_string(numero);
            return s;
        }
    }
    return nullptr;
}

ServerX::~ServerX() {
    if (processo_) processo_->ferma();
}

}  // namespace velto::prova
