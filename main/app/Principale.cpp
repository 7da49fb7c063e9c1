#include "app/Principale.h"

#include <QApplication>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <cstdlib>

#include "app/Caratteri.h"
#include "app/Delegato.h"
#include "app/FiltroArgomenti.h"
#include "app/ModiFiglio.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "motore/Antivirus/RegoleAggiornate.h"
#include "interfaccia/Puntini/PianificatoreQt.h"
#include "piattaforma/Argomenti.h"

namespace velto {

namespace {

bool connettibile(const std::string& percorso, bool astratto) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::size_t inizio = astratto ? 1 : 0;
    if (percorso.size() + inizio >= sizeof(a.sun_path)) return false;
    std::memcpy(a.sun_path + inizio, percorso.data(), percorso.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto lunghezza = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio + percorso.size() +
                                                  (astratto ? 0 : 1));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), lunghezza) == 0;
    ::close(fd);
    return ok;
}

// A local X display (":0", "unix:0.0") answers on its socket; a remote one is trusted.
bool displayX11Raggiungibile(std::string d) {
    const auto dueP = d.rfind(':');
    if (dueP == std::string::npos) return false;
    const std::string ospite = d.substr(0, dueP);
    if (!ospite.empty() && ospite != "unix") return true;
    std::string numero = d.substr(dueP + 1);
    numero = numero.substr(0, numero.find('.'));
    if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string presa = "/tmp/.X11-unix/X" + numero;
    return connettibile(presa, true) || connettibile(presa, false);
}

bool waylandRaggiungibile(const std::string& nome) {
    if (nome.starts_with("/")) return connettibile(nome, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && connettibile(std::string(runtime) + "/" + nome, false);
}

}  // namespace

bool schermoDisponibile() {
    if (const char* v = std::getenv("QT_QPA_PLATFORM"); v && *v) return true;
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w && waylandRaggiungibile(w)) return true;
    if (const char* x = std::getenv("DISPLAY"); x && *x && displayX11Raggiungibile(x)) return true;
    return false;
}

int principale(int argc, char** argv) {
    ripulisciAvvio(argc, argv);
    eseguiModoFiglio();
    avviaModoFiglio();

    if (!schermoDisponibile()) {
        std::fputs("Velto ha bisogno di uno schermo: nessun display grafico raggiungibile "
                   "(DISPLAY e WAYLAND_DISPLAY mancano o non rispondono).\n", stderr);
        return 1;
    }
    // Qt reads its own switches from argv: it gets only the filtered list.
    static std::vector<std::string> filtrati = argomentiProcesso();
    static std::vector<char*> puntatori;
    for (auto& a : filtrati) puntatori.push_back(a.data());
    puntatori.push_back(nullptr);
    static int conta = static_cast<int>(filtrati.size());

    QApplication app(conta, puntatori.data());
    app.setApplicationName("Velto");
    app.setQuitOnLastWindowClosed(false);
    // Qt's font database exists only once the application object does.
    registraCaratteri();
    installaEsecutoreQt();
    // The helper approval flow polls on this loop, not on threads of its own.
    installaPianificatoreQt();
    FinestraGrande::aggiornaRegole = RegoleAggiornate::aggiornaTuttoInSfondo;
    Delegato delegato;
    if (const auto esci = delegato.avvia()) return *esci;
    return app.exec();
}

}  // namespace velto
