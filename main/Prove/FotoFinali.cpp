/*
 * Runs two windows per appearance, one after the other: passataFinali photographs the big window
 * and closes it, then pannelloFinali does the same with the panel and either starts the dark pass
 * or ends the tour. The next window is opened only from the wait that follows the closing of the
 * last.
 */
#include "Prove/FotoFinali.h"

#include <QPointer>
#include <QWidget>


#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/PassiGiro.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"

namespace velto::Prove {
namespace {

// The strip is cut from a capture of its own. If a 1200-point window is captured 2400 pixels wide,
// the strip is 2400 × 300 / 1200 = 600 pixels. The multiplication comes first, because 300 / 1200
// in whole numbers would be 0.
void fotoBarra(QWidget* finestra, const std::string& cartella, bool scuro) {
    const auto piena = catturaFinestra(finestra);
    if (!piena) return;
    // The strip at any pixel scale: the same share of the picture as of the window.
    const int larghezza = piena->width() * larghezzaBarraPunti / larghezzaFinestraProvePunti;
    // The division rounds down, so a capture only 3 pixels wide would give 0 and no strip is
    // saved.
    if (larghezza <= 0) return;
    salvaPNG(piena->copy(0, 0, larghezza, piena->height()), cartella, "barra-" + parolaAspetto(scuro) + ".png");
}

// Declared ahead because the two passes call each other.
void passataFinali(const std::string& cartella, bool scuro);

void pannelloFinali(const std::string& cartella, bool scuro) {
    const PannelloProve pannello = apriPannelloProve(scuro);
    // The tracked pointer tells whether the panel's window still exists, and riadatta is called
    // only if it does.
    QPointer<QWidget> finestra = pannello.finestra;
    quandoFerme("pannello-" + parolaAspetto(scuro), [cartella, scuro, pannello, finestra] {
        if (finestra) pannello.riadatta();
        // Refitted to the panel as it settled, then settled at that size.
        quandoFerme("widget-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
            fotoDelGiro(finestra, cartella, "widget", scuro);
            if (finestra) {
                finestra->close();
                finestra->deleteLater();   // a closed panel window stays until its owner drops it
            }
            quandoFerme("pannello-chiuso", [cartella, scuro] {
                if (!scuro) return passataFinali(cartella, true);
                fineGiro();
            });
        });
    });
}

void passataFinali(const std::string& cartella, bool scuro) {
    QPointer<QWidget> finestra = apriFinestraProve(scuro);
    quandoFerme("controllo-generale-" + parolaAspetto(scuro), [cartella, scuro, finestra] {
        fotoDelGiro(finestra, cartella, "controllo-generale", scuro);
        fotoBarra(finestra, cartella, scuro);
        if (finestra) finestra->close();
        quandoFerme("finestra-chiusa", [cartella, scuro] { pannelloFinali(cartella, scuro); });
    });
}

}  // namespace

void fotografaFinali(const std::string& cartella) {
    passataFinali(cartella, false);
}

bool avviaFotoFinali(const ArgomentiProve& a) {
    return avviaGiroInCartella(a, "--foto-finali", fotografaFinali);
}

}  // namespace velto::Prove
