#include "app/Principale.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/Apertura.h"
#include "app/Caratteri.h"
#include "app/FiltroArgomenti.h"
#include "app/ModiFiglio.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "piattaforma/Argomenti.h"

namespace velto {

bool schermoDisponibile() {
    for (const char* nome : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(nome); v && *v) return true;
    }
    return false;
}

int principale(int argc, char** argv) {
    ripulisciAvvio(argc, argv);
    eseguiModoFiglio();
    avviaModoFiglio();

    if (!schermoDisponibile()) {
        std::fputs("Velto ha bisogno di uno schermo: nessun display grafico trovato "
                   "(DISPLAY e WAYLAND_DISPLAY non sono impostati).\n", stderr);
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
    // The opening is logged however the launch goes on; the launch handler's own call then does nothing.
    registraApertura();
    return app.exec();
}

}  // namespace velto
