#include "app/Principale.h"
#include "motore/Analisi/Parallelo.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/AgganciProve.h"
#include "app/Caratteri.h"
#include "app/Delegato.h"
#include "app/FiltroArgomenti.h"
#include "app/ModiFiglio.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Marchio/IconaVelto.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "interfaccia/Puntini/SuggerimentoComeTesto.h"
#include "interfaccia/Controlli/InstallaControlli.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/RegoleAggiornate.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "interfaccia/Puntini/PianificatoreQt.h"
#include "interfaccia/Suoni/SuoniQt.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/CartelleDiVelto.h"
#include "piattaforma/Schermo.h"

namespace velto {

int principale(int argc, char** argv, OpzioniRiavvio opzioniRiavvio) {
    rifiutaFormaDelFiglio(argc, argv);
    ripulisciAvvio(argc, argv);
    // Only the person's copy mends a folder of Velto's that is not this user's; a child uses none.
    assicuraCartelleDiVelto(copiaInterattiva(argomentiProcesso()));
    if (const auto* prove = agganciProve(); prove && prove->primaDeiFigli) prove->primaDeiFigli();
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
    // The launcher's icon and desktop id: the task bar and Alt+Tab show the
    // mark, and the window (its class is the name above) groups with its launcher.
    app.setWindowIcon(iconaVelto());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(idDesktopVelto.data(), qsizetype(idDesktopVelto.size())));
    app.setQuitOnLastWindowClosed(false);
    // Qt's font database exists only once the application object does.
    registraCaratteri();
    suggerimentiComeTesto();
    installaEsecutoreQt();
    // The helper approval flow polls on this loop, not on threads of its own.
    installaPianificatoreQt();
    // The helper's state and its enabling (with the system's password dialog)
    // are read and run off the interface thread.
    AiutanteDiSistema::condiviso().impostaSfondo([](std::function<void()> f) { suUnFiloOQui(std::move(f)); });
    // An approval the user has just given is heard, as a finished job is.
    AiutanteDiSistema::condiviso().impostaSuonoApprovato(
        [] { eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoPulito)); }); });
    // Switching the helper off from the settings is written in the cleaning log.
    AiutanteDiSistema::condiviso().impostaRegistro([](const std::string& riga) { scriviNelRegistroAntivirus(riga); });
    installaControlli();
    // Rule files no compile of this run has seen are compiled once by a child
    // of this very program; the arrival check then reads the set it keeps.
    {
        StatoAntivirus& antivirus = StatoAntivirus::condiviso();
        ServiziAntivirus servizi = antivirus.servizi();
        servizi.preparaRegole = [] { PreparaRegole::inFiglio(); };
        antivirus.impostaServizi(std::move(servizi));
    }
    // The interface sounds, and the click that follows every press in Velto's windows.
    installaSuoniQt();
    ascoltaClic();
    // The files the daily update installs are compiled once right after it;
    // those changed while Velto was closed, once at the start.
    FinestraGrande::impostaAggiornaRegole([] { RegoleAggiornate::aggiornaTuttoInSfondo(PreparaRegole::seServe); });
    Delegato delegato(std::move(opzioniRiavvio));
    if (const auto esci = delegato.avvia()) return *esci;
    // Only the copy that stays compiles: one that handed over to the copy
    // already running has ended above.
    // With no thread to be had the arrival check compiles them itself.
    avviaFiloStaccato(PreparaRegole::seServe);
    return app.exec();
}

}  // namespace velto
