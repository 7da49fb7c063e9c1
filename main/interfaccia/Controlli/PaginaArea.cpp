/*
 * Builds a section's starting page: a status sentence, a button that checks this section alone, a
 * second button for what was found, and the section's live view under them. Presses go to the
 * shared controller, whose change signal then drives the page: first to notice a space check that
 * has just ended, then to work out the sentence, titles, visibility and enabling anew. The one
 * thing remembered between signals is which section was running at the last one.
 */
#include "interfaccia/Controlli/PaginaArea.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/GiroPieno.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Controlli/GiroControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

PaginaArea::PaginaArea(Sezione sez, Controlli& c, QWidget* genitore) : QWidget(genitore), sez_(sez), c_(c) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The pointer is read up to its terminator, so nomeSezione() must give null-terminated names.
    setObjectName(QString::fromUtf8(nomeSezione(sez).data()));
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    auto* testa = new QHBoxLayout;
    testa->setSpacing(12);
    auto* titolo = new QVBoxLayout;
    titolo->setSpacing(8);
    titolo->addWidget(new Etichetta(QString::fromStdString(etichettaArea(sez, GiroControllo::gradoSezioneSingola)),
                                    std::nullopt, this));
    frase_ = new TestoTinto("", carattere("Bold", 30), tintaInchiostro, true, this);
    frase_->setObjectName("frase");
    // What the section's check found, in one sentence: the keyboard that waited on the check comes here first.
    frase_->rendiParoleDellaFine();
    titolo->addWidget(frase_);
    testa->addLayout(titolo, 1);
    testa->addSpacing(12);
    const bool spazio = sez == Sezione::spazio;
    secondario_ = tastoPuntiLargo(spazio ? "Scegli cosa togliere" : "Vedi i risultati", false, spazio ? 190 : 170, this);
    principale_ = tastoPuntiLargo("Controlla", true, 130, this);
    testa->addWidget(secondario_, 0, Qt::AlignBottom);
    testa->addWidget(principale_, 0, Qt::AlignBottom);
    colonna->addLayout(testa);
    colonna->addSpacing(18);
    colonna->addWidget(new Filo(this));
    colonna->addSpacing(20);
    // The section's full view: its figure live from the monitor, the running
    // step, then its rows; the same view the general check shows.
    giro_ = new GiroPieno(sez, c_, PaginaGenerale::monitor ? PaginaGenerale::monitor() : nullptr, this);
    colonna->addWidget(giro_, 1);

    connect(principale_, &QAbstractButton::clicked, this, [this] { c_.motore().giro().controllaSezione(sez_); });
    connect(secondario_, &QAbstractButton::clicked, this, [this] { premiSecondario(); });
    // The end of a check is handled before the refresh, so that aggiorna() reads the state left by
    // apriSceltaSpazio() when the choice is opened.
    connect(&c_, &Controlli::cambiato, this, [this] {
        quandoCambiaAttiva();
        aggiorna();
    });
    // Taken at construction, so that a page built while the space check runs still recognises its
    // end at the first change.
    attivaPrima_ = c_.motore().giro().attiva();
    aggiorna();
}

bool PaginaArea::occupata() const {
    return c_.motore().occupato() || StatoCondiviso::condiviso().lavori().lavoroMonitor.has_value();
}

QString PaginaArea::frase() const { return frase_->text(); }
QString PaginaArea::titoloPrincipale() const { return principale_->text(); }
// isHidden() reports the flag set by aggiorna(), so the answer holds even while the page itself is
// not on screen.
bool PaginaArea::secondarioVisibile() const { return !secondario_->isHidden(); }

void PaginaArea::premiSecondario() {
    MotoreControlli& m = c_.motore();
    m.giro().togliDallInizio(sez_);
    if (sez_ == Sezione::spazio) m.spazio().apriSceltaSpazio();
}

// When the space check ends with an analysis, the page opens the choice itself.
void PaginaArea::quandoCambiaAttiva() {
    const MotoreControlli& m = c_.motore();
    const auto ora = m.giro().attiva();
    const auto prima = attivaPrima_;
    // Stored before acting: if opening the choice signals a change in turn, the nested call finds
    // no section that has just ended and returns.
    attivaPrima_ = ora;
    // Passes only on the step from space running to nothing running. In a run of several sections,
    // space followed by security leaves ora set and returns here, so the choice does not open in
    // the middle of it.
    if (sez_ != Sezione::spazio || prima != Sezione::spazio || ora) return;
    if (m.spazio().analisi() && m.giro().fase().caso != FaseControllo::spazio) c_.motore().spazio().apriSceltaSpazio();
}

void PaginaArea::aggiorna() {
    const MotoreControlli& m = c_.motore();
    const bool inCorso = m.giro().attiva() == sez_;
    DatiFraseArea d;
    d.sezione = sez_;
    d.inCorso = inCorso;
    d.allInizio = m.giro().inizioArea().contains(sez_);
    d.conAnalisi = m.spazio().analisi().has_value();
    d.byteConsigliati = m.spazio().byteConsigliati();
    const auto it = m.giro().risultati().find(sez_);
    if (it != m.giro().risultati().end()) {
        std::vector<LivelloRiga> livelli;
        for (const auto& r : it->second) livelli.push_back(r.livello);
        d.righe = std::move(livelli);
    }
    frase_->setText(testoQt(fraseArea(d)));
    principale_->impostaTitolo(inCorso ? "Controllo…" : "Controlla");
    // Space is judged by its analysis, so rows without one keep the second button hidden; the
    // other sections need just an entry in the results, even one with no rows.
    const bool trovato = sez_ == Sezione::spazio ? m.spazio().analisi().has_value() : it != m.giro().risultati().end();
    secondario_->setVisible(trovato && !inCorso);
    const bool occupato = occupata();
    principale_->setEnabled(!occupato);
    secondario_->setEnabled(!occupato);
}

}  // namespace velto
