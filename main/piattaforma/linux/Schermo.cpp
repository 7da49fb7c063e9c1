/*
 * Decides whether a graphical display can be used, going by environment variables and then by
 * probing the Wayland or X11 socket they name. The checks run in order and stop at the first
 * success, so a non-empty QT_QPA_PLATFORM settles the answer without any probe.
 */
#include "piattaforma/Schermo.h"

#include <cstdlib>
#include <string>

#include "piattaforma/PresaLocale.h"

namespace velto {
namespace {

// A local X display (":0", "unix:0.0") answers on its socket; a remote one is trusted.
bool displayX11Raggiungibile(std::string d) {
    const auto dueP = d.rfind(':');
    if (dueP == std::string::npos) return false;
    const std::string ospite = d.substr(0, dueP);
    if (!ospite.empty() && ospite != "unix") return true;
    std::string numero = d.substr(dueP + 1);
    // Socket names carry the display number alone, so the screen part is cut: "unix:0.0" leaves
    // "0" and leads to X0.
    numero = numero.substr(0, numero.find('.'));
    if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string presa = "/tmp/.X11-unix/X" + numero;
    return presaRisponde(presa, true) || presaRisponde(presa, false);
}

bool waylandRaggiungibile(const std::string& nome) {
    if (nome.starts_with("/")) return presaRisponde(nome, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && presaRisponde(std::string(runtime) + "/" + nome, false);
}

}  // namespace

bool schermoDisponibile() {
    if (const char* v = std::getenv("QT_QPA_PLATFORM"); v && *v) return true;
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w && waylandRaggiungibile(w)) return true;
    if (const char* x = std::getenv("DISPLAY"); x && *x && displayX11Raggiungibile(x)) return true;
    return false;
}

}  // namespace velto
