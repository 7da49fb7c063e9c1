#include "interfaccia/PrivacyVista/ModaleRimedi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Antivirus/ComandoDaIncollare.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/TempoAcceso.h"

namespace velto {
namespace {

using Rimedio = PannelloRimedi::Rimedio;
using Caso = PannelloRimedi::Stato::Caso;

QString q(const std::string& s) { return testoQt(s); }

}  // namespace

ModaleRimedi::ModaleRimedi(PannelloRimedi& pannello, bool inPagina, AccesoDa accesoDa, QWidget* genitore)
    : QWidget(genitore),
      p_(pannello),
      inPagina_(inPagina),
      accesoDa_(accesoDa ? std::move(accesoDa) : AccesoDa([] { return secondiDallAvvio(); })) {
    setObjectName(QStringLiteral("rimedi"));
    radice_ = colonnaPagina(this, inPagina);
    connect(&p_, &PannelloRimedi::cambiato, this, &ModaleRimedi::ricostruisci);
    ricostruisci();
}

void ModaleRimedi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!p_.aperto()) p_.apri();
}

void ModaleRimedi::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) ricostruisci();
}

void ModaleRimedi::ricostruisci() {
    QWidget* vecchio = scartaContenuto(contenuto_);
    const Tinte t = tintePer(schemaDi(this));
    contenuto_ = new QWidget;
    auto* l = new QVBoxLayout(contenuto_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    l->addWidget(testoPagina(QStringLiteral("Rimedi"), QStringLiteral("Bold"), 24, t.inchiostro));
    l->addWidget(testoPagina(QStringLiteral("Da usare quando qualcosa non va. Ognuno ti dice prima cosa fa, e lo fa solo "
                                            "al tuo sì."),
                             QStringLiteral("Medium"), 13, t.grigio));
    if (const auto consiglio = consiglioRiavvio(accesoDa_())) {
        auto* riga = rigaConPuntino(q(*consiglio), true, carattere(QStringLiteral("Semi"), 13.5));
        riga->setObjectName(QStringLiteral("consiglio"));
        l->addWidget(riga);
    }
    l->addSpacing(6);
    for (const Rimedio r : PannelloRimedi::tuttiIRimedi) {
        l->addWidget(carta(r));
        l->addSpacing(4);
    }
    l->addStretch(1);
    radice_->addWidget(contenuto_);
    // The keyboard back where it was, else on the remedy's own words: a
    // running remedy's title while it works, what it did when it ends.
    conservaCaselle(vecchio, contenuto_);
}

QWidget* ModaleRimedi::carta(Rimedio r) {
    const Tinte t = tintePer(schemaDi(this));
    const TestiCarta testi = testiCartaDNS();
    const PannelloRimedi::Stato stato = p_.stato(r);
    // A remedy that cannot run here is no offer: its card says why, with no
    // button, so nothing is asked and no password comes.
    const std::optional<std::string> nonQui = p_.nonDisponibile(r);
    auto* w = new QWidget;
    w->setObjectName(q(std::string("carta:") + PannelloRimedi::nomeRimedio(r)));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto* testa = new QWidget;
    auto* lt = new QHBoxLayout(testa);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(10);
    // Its button gives way to the dots while it works: the keyboard waits on its title meanwhile.
    auto* nome = new TestoTinto(q(testi.titolo), carattereGuscio(QStringLiteral("Semi"), 16), tintaInchiostro, false);
    nome->setObjectName(QStringLiteral("titolo"));
    nome->rendiRaggiungibile();
    if (stato.caso != Caso::lavoro) nome->setFocusPolicy(Qt::NoFocus);
    lt->addWidget(nome, 0, Qt::AlignVCenter);
    lt->addStretch(1);
    const auto tasto = [&](const QString& titolo, bool pieno, int larghezza, auto azione) {
        auto* b = tastoPuntiLargo(titolo, pieno, larghezza);
        connect(b, &QAbstractButton::clicked, this, azione);
        lt->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    switch (stato.caso) {
        case Caso::lavoro:
            lt->addWidget(new PuntiniAlLavoro(14), 0, Qt::AlignVCenter);
            break;
        case Caso::conferma:
            // The question opens on its way back, read with the card's words that ask it.
            domandaDellaConferma(w);
            viaDiRitorno(tasto(QStringLiteral("Annulla"), false, 120, [this, r] { p_.annulla(r); }));
            tasto(QStringLiteral("Sì, fallo"), true, 160, [this, r] { p_.conferma(r); });
            break;
        default:
            if (!nonQui) tasto(q(testi.tasto), false, 160, [this, r] { p_.chiedi(r); })->setEnabled(!p_.alLavoro());
    }
    l->addWidget(testa);
    l->addWidget(testoPagina(q(testi.quando), QStringLiteral("Medium"), 13, t.inchiostro));
    QLabel* cosaFa = testoPagina(q(nonQui ? *nonQui : testi.cosaFa), QStringLiteral("Medium"), 12.5, t.grigio);
    if (nonQui) {
        cosaFa->setObjectName(QStringLiteral("nonQui"));
        // With no button the card has no control: why the remedy is not
        // offered here is the stop the keyboard rests on, and is heard.
        cosaFa->setAccessibleName(cosaFa->text());
        l->addWidget(new ParoleConAnello(cosaFa));
    } else {
        l->addWidget(cosaFa);
    }
    if (stato.caso == Caso::fatto || stato.caso == Caso::errore || stato.caso == Caso::conferma) {
        const QString testo = stato.caso == Caso::conferma ? QStringLiteral("Lo faccio al tuo sì.") : q(stato.testo);
        auto* riga = new TestoTinto(testo, carattereGuscio(QStringLiteral("Semi"), 12.5),
                                    stato.caso == Caso::fatto ? tintaVerde : tintaSegnale, true);
        // It ends with the command to do the remedy by hand: reached, chosen and copied alone.
        if (stato.caso == Caso::errore && comandoDaIncollare(stato.testo)) riga->rendiCopiabile();
        riga->setObjectName(QStringLiteral("stato"));
        // What the remedy did: the keyboard that waited on it comes here first.
        if (stato.caso != Caso::conferma) riga->rendiParoleDellaFine();
        l->addWidget(riga);
    }
    return w;
}

}  // namespace velto
