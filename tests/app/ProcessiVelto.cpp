/*
 * Launches test copies under a controlled environment, gives them a private X display, and grabs
 * that display from outside. Both the X server and the grabber start from the filtered
 * environment, to which callers append their own values. ServerX keeps the server process and its
 * display name together, so the display lasts as long as the object.
 */
#include "ProcessiVelto.h"

#include <unistd.h>

extern char** environ;

namespace velto::prova {

namespace fs = std::filesystem;

// Names are matched with their equals sign, so HOME= leaves a variable such as HOMEPAGE alone;
// VELTO_ drops the whole family. The XDG folders go too, since they would override a fixture's
// HOME.
std::vector<std::string> ambientePulito() {
    std::vector<std::string> env;
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        if (voce.starts_with("HOME=") || voce.starts_with("DISPLAY=") || voce.starts_with("WAYLAND_DISPLAY=") ||
            voce.starts_with("QT_QPA_PLATFORM=") || voce.starts_with("VELTO_") ||
            voce.starts_with("XDG_RUNTIME_DIR=") || voce.starts_with("XDG_CONFIG_HOME=") ||
            voce.starts_with("XDG_DATA_HOME=") || voce.starts_with("XDG_CACHE_HOME="))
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

std::unique_ptr<ServerX> ServerX::avvia(const std::string& geometria) {
    fs::path xvfb;
    for (const char* c : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (::access(c, X_OK) == 0) xvfb = c;
    if (xvfb.empty()) return nullptr;
    for (int tentativo = 0; tentativo < 20; ++tentativo) {
        // Numbers stay within 100 to 899. With pid 1234 the first try is 100 + 8638 % 800 = 738,
        // the next 751.
        const int numero = 100 + (::getpid() * 7 + tentativo * 13) % 800;
        const fs::path presa = "/tmp/.X11-unix/X" + std::to_string(numero);
        if (fs::exists(presa) || fs::exists("/tmp/.X" + std::to_string(numero) + "-lock")) continue;
        auto p = avviaCopia(xvfb, {":" + std::to_string(numero), "-screen", "0", geometria, "-nolisten", "tcp", "-br"},
                            ambientePulito());
        if (!p) return nullptr;
        const int pid = p->pid();
        // The wait ends on the socket or on the server's death; the second check tells them apart,
        // and a dead server moves on to the next number.
        if (aspettaChe([&] { return fs::exists(presa) || !processoVivo(pid); }, std::chrono::seconds(30)) &&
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

std::optional<QImage> catturaSchermo(const std::string& display, const fs::path& file) {
    using namespace std::chrono_literals;
    RichiestaProcesso r;
    r.eseguibile = VELTO_CATTURA_SCHERMO;
    r.argomenti = {file.string()};
    r.ambiente = ambientePulito();
    // The filter removed any inherited DISPLAY, so this entry is the only one.
    r.ambiente->push_back("DISPLAY=" + display);
    r.ambiente->push_back("QT_QPA_PLATFORM=xcb");
    r.limite = 20s;
    if (eseguiProcesso(r).stato != 0) return std::nullopt;
    QImage img(QString::fromStdString(file.string()));
    if (img.isNull()) return std::nullopt;
    return img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace velto::prova
