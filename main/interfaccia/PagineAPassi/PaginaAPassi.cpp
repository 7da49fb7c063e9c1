#include "interfaccia/PagineAPassi/PaginaAPassi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/PannelloAPassi.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/TestoTinto.h"

namespace velto {

PaginaAPassi::PaginaAPassi(const QString& nome, bool inPagina, int spazioSopraTasti, QWidget* genitore)
    : QWidget(genitore), inPagina_(inPagina), spazioSopraTasti_(spazioSopraTasti) {
    setObjectName(nome);
    radice_ = colonnaPagina(this, inPagina);
    ricostruisciAlCambioDiAspetto(this, [this] { alCambioDiAspetto(); });
}

void PaginaAPassi::seguiPannello(PannelloAPassi& pannello, std::optional<VoceIndice> voce) {
    segui(&pannello, &PannelloAPassi::cambiato, pannello.versione());
    // "Chiudi" and "Fatto" close the panel; the main window then goes back to its first page.
    if (voce)
        connect(&pannello, &PannelloAPassi::cambiato, this, [this, &pannello, v = *voce] {
            if (!pannello.aperto()) annunciaChiusura(this, v);
        });
}

void PaginaAPassi::apreAlComparire(std::function<void()> apri) { alComparire_ = std::move(apri); }

void PaginaAPassi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (alComparire_) alComparire_();
}

void PaginaAPassi::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) ricostruisci();
}

void PaginaAPassi::ricostruisciSeCambiata() {
    if (versione_ && !vista_.cambiata(*versione_)) return;
    if (contenuto_ && seguiSulPosto()) return;
    ricostruisci();
}

void PaginaAPassi::ricostruisci() {
    if (versione_) vista_.cambiata(*versione_);
    primaDiRicostruire();
    QWidget* vecchio = scartaContenuto(contenuto_);
    QVBoxLayout* l = nullptr;
    contenuto_ = colonna(14, &l);
    l->addWidget(intestazione());
    const bool siAllunga = corpo(*l);
    if (QWidget* barra = tasti()) {
        // Named, so a button that goes with its step hands the keyboard to the
        // next step's first button on the same bar («Fatto» after «Sì, togli»).
        if (barra->objectName().isEmpty()) barra->setObjectName(QStringLiteral("tasti"));
        if (spazioSopraTasti_ > 0) l->addSpacing(spazioSopraTasti_);
        l->addWidget(barra);
    }
    if (!siAllunga) l->addStretch(1);
    radice_->addWidget(contenuto_);
    conservaCaselle(vecchio, contenuto_);
    dopoRicostruzione();
}

QWidget* PaginaAPassi::testata(const QString& titolo, const QString& inLettura) const {
    const Tinte t = tintePer(schemaDi(this));
    auto* testa = new QWidget;
    auto* lt = linea(testa, 10);
    lt->addWidget(testoPagina(titolo, QStringLiteral("Bold"), 24, t.inchiostro, false), 0, Qt::AlignBaseline);
    if (!inLettura.isEmpty()) {
        // What the page is doing while its buttons wait for the reading: where the keyboard waits meanwhile.
        auto* lettura = new TestoTinto(inLettura, carattere(QStringLiteral("Semi"), 12.5), tintaSegnale);
        lettura->rendiRaggiungibile();
        lt->addWidget(lettura, 0, Qt::AlignBaseline);
    }
    lt->addStretch(1);
    return testa;
}

}  // namespace velto
