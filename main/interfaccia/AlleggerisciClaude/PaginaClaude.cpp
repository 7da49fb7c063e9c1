/*
 * Connects the shared Claude panel to the rest of the interface. Registration supplies the
 * window's factory, the action that closes the panel and the way to open it from the AI junk page;
 * from then on, each change the panel signals copies its open state and step into StatoCondiviso.
 */
#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"

#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"

namespace velto {
namespace {

PassoStrumento passoDelGuscio(PannelloClaude::Passo p) {
    switch (p) {
        case PannelloClaude::Passo::scelta: return PassoStrumento::scelta;
        case PannelloClaude::Passo::conferma: return PassoStrumento::conferma;
        case PannelloClaude::Passo::lavoro: return PassoStrumento::lavoro;
        case PannelloClaude::Passo::fatta: return PassoStrumento::fatta;
    }
    return PassoStrumento::scelta;
}

// The panel's part of the snapshot the shell reads: the window shows while it
// is open, and its work holds the page switch and the self-restart.
void riportaAlGuscio(const PannelloClaude& p) {
    StatoCondiviso& g = StatoCondiviso::condiviso();
    // The whole snapshot is read, changed in two fields and written back, so what other tools
    // reported stays as it was.
    StatoLavori s = g.lavori();
    s.claudeAperto = p.aperto();
    s.passoClaude = passoDelGuscio(p.passo());
    g.impostaLavori(s);
}

}  // namespace

void registraPaginaClaude() {
    PannelloClaude& p = PannelloClaude::condiviso();
    FabbricaPagine::condivisa().modali["claude"] = [](bool) -> QWidget* {
        return new ModaleClaude(PannelloClaude::condiviso(), true);
    };
    AzioniPagine azioni = StatoCondiviso::condiviso().azioni();
    azioni.chiudiClaude = [] { PannelloClaude::condiviso().chiudi(); };
    StatoCondiviso::condiviso().impostaAzioni(std::move(azioni));
    VistaSpazzaturaAI::impostaApriPannelloClaude([] { PannelloClaude::condiviso().apri(); });
    // The static initializer runs once, so registering again does not connect the signal twice.
    static const bool collegato = [&p] {
        QObject::connect(&p, &PannelloClaude::cambiato, &p, [&p] { riportaAlGuscio(p); });
        return true;
    }();
    (void)collegato;
    // Reports the starting state by hand, without waiting for a first change.
    riportaAlGuscio(p);
}

}  // namespace velto
