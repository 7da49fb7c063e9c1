/*
 * Keeps a row of buttons in step with the shared antivirus model. Each `cambiato` leads to
 * aggiorna(), which derives the wanted buttons from the model and rebuilds the widgets only when
 * that list differs from the last one. A click carries its button's action to esegui(), which
 * calls the model or the general check.
 */
#include "interfaccia/Antivirus/TastiAntivirus.h"

#include <QHBoxLayout>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"

namespace velto {

TastiAntivirus::TastiAntivirus(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore)
    : QWidget(genitore), c_(c), s_(s) {
    setObjectName("tastiAntivirus");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    connect(&s_, &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void TastiAntivirus::aggiorna() {
    const StatoAntivirus& m = s_.motore();
    const bool conTrovati = m.risultato().esito() && !m.risultato().esito()->trovati.empty();
    const Verdetto spostamento = verdetto(m.quarantena().spostati().size(), 0, m.quarantena().nonSpostati().size());
    auto tasti = tastiAntivirus(m.fase(), conTrovati, m.risultato().trovatiScelti().size(), spostamento);
    // A signal that leaves the buttons the same ends here, so the widgets in place keep the
    // keyboard focus and a press under way.
    if (costruita_ && tasti == tasti_) return;
    costruita_ = true;
    tasti_ = std::move(tasti);
    // Taking index 0 shifts the rest down, until null says the layout is empty. The item taken is
    // ours to delete, and its widget does not go with it.
    while (QLayoutItem* vecchio = layout()->takeAt(0)) {
        if (QWidget* w = vecchio->widget()) {
            w->hide();
            w->setParent(nullptr);
            // The rebuild may come from within a click on this very button, when its action
            // changes the model; deletion waits until that handler has returned.
            w->deleteLater();
        }
        delete vecchio;
    }
    for (const TastoBarra& t : tasti_) {
        auto* tasto = tastoPuntiLargo(QString::fromStdString(t.titolo), t.pieno, t.larghezza, this);
        tasto->setEnabled(t.abilitato);
        // The move's question opens on its way back: a Space pressed on through it never says yes.
        if (t.azione == AzioneBarra::tornaAiRisultati) viaDiRitorno(tasto);
        // The action is captured by value, since `t` refers into tasti_, which the next rebuild
        // replaces.
        connect(tasto, &QAbstractButton::clicked, this, [this, a = t.azione] { esegui(a); });
        layout()->addWidget(tasto);
    }
}

// Closing and scanning go to the general check, the rest to the antivirus model. The bar is not
// refreshed here: that follows from `cambiato`.
void TastiAntivirus::esegui(AzioneBarra a) {
    StatoAntivirus& m = s_.motore();
    switch (a) {
        case AzioneBarra::chiudi: c_.motore().giro().chiudiAntivirus(); break;
        case AzioneBarra::controlla:
            // The scan runs as the check's security section, in the mode the check chooses.
            c_.motore().giro().chiudiAntivirus();
            c_.motore().giro().controllaSezione(Sezione::sicurezza);
            break;
        case AzioneBarra::ferma: m.corsa().ferma(); break;
        case AzioneBarra::chiediConferma: m.chiediConferma(); break;
        case AzioneBarra::tornaAiRisultati: m.tornaAiRisultati(); break;
        case AzioneBarra::confermaESposta: m.confermaESposta(); break;
        case AzioneBarra::mostraQuarantena: m.mostraQuarantena(); break;
        case AzioneBarra::esciDallaQuarantena: m.esciDallaQuarantena(); break;
    }
}

}  // namespace velto
