/*
 * Shows one screen of the general check at a time, chosen by a name computed from the controller's
 * phase and tidy-up stage. Each change signal runs segui(), which compares that name with the
 * current one: the same name at most refreshes the run's header, a move between two run sections
 * swaps only the section's view, and other moves replace the screen. The pointers to inner widgets
 * are valid only for the current screen. The open report row is kept by the page, so a rebuilt
 * report can start from it.
 */
#include "interfaccia/Controlli/PaginaGenerale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/GiroPieno.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/Controlli/SchermataLavoro.h"
#include "interfaccia/Controlli/SchermataResoconto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

// Empty until set from outside, so it is tested before each call; without it the section's view
// receives a null monitor.
std::function<Monitor*()> PaginaGenerale::monitor;

namespace {

QString q(std::string_view s) { return testoQt(s); }

}  // namespace

// rifinitura_ starts at the present stage, so the first segui() sees no stage change, while the
// empty identita_ makes it build a screen.
PaginaGenerale::PaginaGenerale(Controlli& c, QWidget* genitore)
    : QWidget(genitore), c_(c), rifinitura_(c.motore().riordino().rifinitura()) {
    setObjectName("generale");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    segui();
}

void PaginaGenerale::apri(Sezione s) {
    // Choosing the open row again closes it: with space open, space gives none and security gives
    // security. With no report on show the value is only kept, for the next SchermataResoconto to
    // start from.
    aperta_ = aperta_ == s ? std::nullopt : std::optional<Sezione>(s);
    if (resoconto_) animaConMolla([this] { resoconto_->impostaAperta(aperta_); });
}

void PaginaGenerale::segui() {
    const MotoreControlli& m = c_.motore();
    // Confirming, working or done: no row stays open. Back at the choice it stays as it is.
    if (m.riordino().rifinitura() != rifinitura_) {
        rifinitura_ = m.riordino().rifinitura();
        if (rifinitura_ != Rifinitura::scelta && aperta_) {
            aperta_.reset();
            if (resoconto_) resoconto_->impostaAperta(aperta_);
        }
    }
    const std::string nuova = identitaSchermata(m.giro().fase(), m.riordino().rifinitura());
    if (nuova == identita_) {
        if (identita_.starts_with("giro|")) aggiornaGiro();
        return;
    }
    // The next section of the same run: the screen stays, with «Ferma» and the
    // keyboard on it; only the section's own part is built anew.
    if (identita_.starts_with("giro|") && nuova.starts_with("giro|") && schermata_ && pienoGiro_) {
        identita_ = nuova;
        return giroAvanti();
    }
    identita_ = nuova;
    if (schermata_) {
        // Deletion waits for the event loop, so the old screen is hidden now to leave the layout's
        // room to the new one.
        schermata_->hide();
        schermata_->deleteLater();   // the button whose press moved the phase may be in it
    }
    // These point into the screen just dropped; left set, resoconto_ would let segui() and apri()
    // call into a deleted widget.
    testaGiro_ = nullptr;
    filaGiro_ = nullptr;
    fraseGiro_ = nullptr;
    pienoGiro_ = nullptr;
    resoconto_ = nullptr;
    if (identita_ == "riposo") {
        schermata_ = new RiposoGradi(c_, this);
    } else if (identita_.starts_with("giro|")) {
        schermata_ = giro();
    } else if (identita_ == "resoconto|lavoro") {
        schermata_ = new SchermataLavoro(c_, this);
    } else if (identita_ == "resoconto|fatta") {
        schermata_ = new SchermataFine(c_, this);
    } else {
        // Any other name falls to the report. The callback leads to apri(), which sends the new
        // open row back through resoconto_.
        resoconto_ = new SchermataResoconto(c_, aperta_, [this](Sezione s) { apri(s); }, this);
        schermata_ = resoconto_;
    }
    schermata_->setObjectName(QString::fromStdString(identita_));
    layout()->addWidget(schermata_);
    schermata_->show();
}

QWidget* PaginaGenerale::giro() {
    const Sezione s = c_.motore().giro().fase().sezione;
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* testa = new QHBoxLayout;
    testa->setSpacing(14);
    testaGiro_ = new Etichetta("", qColore(inchiostriDi(this).segnale), w);
    testa->addWidget(testaGiro_, 0, Qt::AlignVCenter);
    filaGiro_ = new FilaPuntini(0, 30, 6, inchiostriDi(this).segnale, w);
    testa->addWidget(filaGiro_, 0, Qt::AlignVCenter);
    testa->addStretch(1);
    testa->addSpacing(8);
    auto* ferma = new TastoDiscreto("Ferma", w);
    ferma->setObjectName("Ferma");
    // The keyboard waits on it through the sections: when it goes, the check has ended.
    attesaDelCompito(ferma);
    connect(ferma, &QAbstractButton::clicked, this, [this] { c_.motore().giro().ferma(); });
    testa->addWidget(ferma, 0, Qt::AlignVCenter);
    l->addLayout(testa);
    l->addSpacing(12);
    fraseGiro_ = new TestoTinto(q(fraseGiro(s)), carattere("Bold", 34), tintaInchiostro, true, w);
    l->addWidget(fraseGiro_);
    l->addSpacing(22);
    pienoGiro_ = new GiroPieno(s, c_, monitor ? monitor() : nullptr, w);
    l->addWidget(pienoGiro_, 1);
    // The header label was built with no text; this fills it before the screen is shown.
    aggiornaGiro();
    return w;
}

void PaginaGenerale::giroAvanti() {
    const Sezione s = c_.motore().giro().fase().sezione;
    fraseGiro_->setText(q(fraseGiro(s)));
    QWidget* nuovo = new GiroPieno(s, c_, monitor ? monitor() : nullptr, schermata_);
    // replaceWidget() hands the old layout item to the caller, which must delete it, and leaves
    // the old widget alive; that one is hidden, since no layout places it any more, and deleted
    // later.
    delete schermata_->layout()->replaceWidget(pienoGiro_, nuovo);
    pienoGiro_->hide();
    pienoGiro_->deleteLater();
    pienoGiro_ = nuovo;
    nuovo->show();
    aggiornaGiro();
}

void PaginaGenerale::aggiornaGiro() {
    const MotoreControlli& m = c_.motore();
    const Sezione s = m.giro().fase().sezione;
    testaGiro_->impostaTesto(QString::fromStdString(etichettaGiro(m.giro().gradoInCorso(), s)));
    filaGiro_->impostaQuota(quotaGiro(s, m.giro().statoSezione(s)));
}

}  // namespace velto
