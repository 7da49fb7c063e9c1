/*
 * Draws the uninstaller's screen from the panel's state and turns clicks into calls on that panel.
 * A `cambiato` signal leads to quandoCambia, which compares the panel's versions with those last
 * read and chooses between a rebuild and an in-place update of the app list. Rebuilds asked for by
 * a change are queued through ricostruisciDopo; ricostruisci then makes a new content tree for the
 * current step and carries scroll position and keyboard focus over to it. The pointers elenco_,
 * avanti_, cerca_ and scorre_ refer to widgets of the current tree, so they are cleared at each
 * rebuild and can be null.
 */
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/DisinstallaVista/ElencoAppDisegnato.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

using Passo = PannelloDisinstalla::Passo;
using Scheda = PannelloDisinstalla::Scheda;

// The forward button of the app step is as wide as this label would make it.
const QString titoloRiferimentoAvanti = QStringLiteral("Avanti con 10 app");

// A function-local static is built on first use, so a registration made early in start-up finds it
// ready. It is returned by reference: the same accessor serves to set the factory and to call it,
// and it stays empty until one is set.
ModaleDisinstalla::FabbricaAggiornamenti& fabbricaAggiornamenti() {
    static ModaleDisinstalla::FabbricaAggiornamenti f;
    return f;
}

// With a colour the button is built from options and its width fixed here; without one
// tastoPuntiLargo takes the width. The object name starts as the title, and a caller whose title
// varies can replace it, as barraTasti does for the forward button.
TastoPunti* tasto(QHBoxLayout* riga, const QString& titolo, bool pieno, int larghezza, std::function<void()> azione,
                  std::optional<QColor> colore = std::nullopt) {
    TastoPunti* b = nullptr;
    if (colore) {
        OpzioniTastoPunti o;
        o.pieno = pieno;
        o.colore = colore;
        b = new TastoPunti(titolo, o);
        b->setFixedWidth(larghezza);
        b->setObjectName(titolo);
    } else {
        b = tastoPuntiLargo(titolo, pieno, larghezza);
        b->setObjectName(titolo);
    }
    // The button is also the context of the connection, so the action and what it captured go away
    // with it when the screen is rebuilt.
    QObject::connect(b, &QAbstractButton::clicked, b, [azione = std::move(azione)] { azione(); });
    riga->addWidget(b, 0, Qt::AlignVCenter);
    return b;
}

}  // namespace

// Windows already open are not told: they ask conAggiornamenti at each rebuild, so the tab shows
// up at their next one.
void ModaleDisinstalla::impostaSchedaAggiornamenti(FabbricaAggiornamenti fabbrica) {
    fabbricaAggiornamenti() = std::move(fabbrica);
}

bool ModaleDisinstalla::conAggiornamenti() { return static_cast<bool>(fabbricaAggiornamenti()); }

// Measured on a label with a two-digit count, so the bar does not shift when ticks turn "Avanti"
// into "Avanti con 12 app".
int ModaleDisinstalla::larghezzaAvanti() { return larghezzaTasto(titoloRiferimentoAvanti); }

// The window holds references to the observed panel and to its engine, so both must outlive it.
// radice_ has to exist before the first ricostruisci, which adds the content to it.
ModaleDisinstalla::ModaleDisinstalla(DisinstallaOsservato& pannello, bool inPagina, QWidget* genitore)
    : QWidget(genitore), o_(pannello), p_(pannello.motore()), inPagina_(inPagina) {
    setObjectName(QStringLiteral("disinstalla"));
    radice_ = colonnaPagina(this, inPagina);
    connect(&o_, &DisinstallaOsservato::cambiato, this, &ModaleDisinstalla::quandoCambia);
    leggiVersioni();   // the versions the first screen is built from
    ricostruisciAlCambioDiAspetto(this, [this] { ricostruisciDopo(); });
    // The first build is direct, not queued, so the window has its content as soon as it is
    // constructed.
    ricostruisci();
}

// Qt also sends show events when a minimised window comes back; the check keeps an open panel from
// being opened again in the middle of a step.
void ModaleDisinstalla::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!p_.aperto()) p_.apri();
}

ModaleDisinstalla::Mosse ModaleDisinstalla::leggiVersioni() {
    // Every reading is taken, so that each remembers the versions of this change.
    Mosse m;
    m.aperto = aperto_.cambiata(p_.versioneAperto());
    // Four versions are read as one group, because a move of one of them is enough to redraw the
    // screen. The ticks' versions are read apart, since the app step can answer them without a
    // rebuild.
    m.schermo = schermo_.cambiate(
        {p_.versione(), p_.elenco().versioneElenco(), p_.scelta().versioneTrovate(), p_.passi().versione()});
    m.sceltaApp = sceltaApp_.cambiata(p_.elenco().versioneScelta());
    m.sceltaResti = sceltaResti_.cambiata(p_.scelta().versioneScelte());
    return m;
}

// Picks the cheapest answer to a change. A tick on the app step moves sceltaApp alone and ends in
// aggiornaApp; a tick on the leftovers step moves sceltaResti and ends in a queued rebuild, since
// its figures are part of the built screen.
void ModaleDisinstalla::quandoCambia() {
    const auto [aperto, schermo, sceltaApp, sceltaResti] = leggiVersioni();
    // "Chiudi" and "Fatto" close the panel; the main window then goes back to its first page.
    if (aperto && !p_.aperto()) annunciaChiusura(this, VoceIndice::disinstalla);
    // The Trash's queue is not shown here: a change of it alone leaves the screen.
    if (aperto || schermo) return ricostruisciDopo();
    // elenco_ is part of the test because the panel can be on the app step while the tree on
    // screen was built for the updates tab and has no list to update.
    const bool passoApp = p_.scheda() == Scheda::togli && p_.passi().passo() == Passo::app && elenco_;
    // The app step updates its list in place and does not show the leftovers' ticks.
    if (passoApp && sceltaApp) return aggiornaApp();
    if (!passoApp && (sceltaApp || sceltaResti)) ricostruisciDopo();
}

void ModaleDisinstalla::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The texts take their colours when they are made: a new scheme needs new ones.
    if (e->type() == QEvent::PaletteChange) ricostruisciDopo();
}

void ModaleDisinstalla::ricostruisciDopo() {
    // Several fields change in one action: the screen is rebuilt once, after it.
    if (ricostruzioneInAttesa_) return;
    // ricostruisci lowers the flag as it starts, so a change that arrives during a rebuild queues
    // another one instead of being lost.
    ricostruzioneInAttesa_ = true;
    // Queued, the rebuild waits for the event loop instead of replacing a button from within its
    // own click. With the window as context, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] { ricostruisci(); }, Qt::QueuedConnection);
}

// Keeps the widgets and refreshes what they show. The condition that enables the forward button is
// repeated in barraTasti, and the two must stay the same.
void ModaleDisinstalla::aggiornaApp() {
    if (elenco_) elenco_->aggiorna();
    if (avanti_) {
        avanti_->impostaTitolo(titoloAvanti());
        avanti_->setEnabled(!p_.elenco().sceltaApp().empty() && !p_.leggendo());
    }
}

// With no app or one ticked the label is "Avanti"; with three it is "Avanti con 3 app".
QString ModaleDisinstalla::titoloAvanti() const {
    const auto n = p_.elenco().sceltaApp().size();
    return n < 2 ? QStringLiteral("Avanti") : QStringLiteral("Avanti con %1 app").arg(n);
}

void ModaleDisinstalla::ricostruisci() {
    ricostruzioneInAttesa_ = false;
    // The old content carries its step as a property, because by now the panel may already be on
    // another one. The scroll position is kept within the same step; going from the leftovers to
    // the confirmation starts again from the top.
    const bool stessoPasso = contenuto_ && contenuto_->property("passo").toInt() == static_cast<int>(p_.passi().passo());
    const int scorrimento = scorre_ && stessoPasso ? scorre_->verticalScrollBar()->value() : 0;
    const bool conFuoco = cerca_ && cerca_->hasFocus();
    // Not every screen fills these again: the work step makes neither a list nor a scroll area.
    // Left as they were, they would point into the discarded tree.
    elenco_ = nullptr;
    avanti_ = nullptr;
    cerca_ = nullptr;
    scorre_ = nullptr;
    // The old tree is held in `vecchio` because conservaCaselle takes it together with the new
    // one, once that is complete.
    QWidget* vecchio = scartaContenuto(contenuto_);
    QVBoxLayout* l = nullptr;
    contenuto_ = colonna(14, &l);
    contenuto_->setProperty("passo", static_cast<int>(p_.passi().passo()));
    l->addWidget(intestazione());
    if (QWidget* s = schede()) l->addWidget(s);
    bool riempie = false;
    // Both conditions are needed: calling an empty std::function throws, so with the tab chosen
    // but no factory set the screen of the step is shown instead.
    if (p_.scheda() == Scheda::aggiornamenti && conAggiornamenti()) {
        l->addWidget(fabbricaAggiornamenti()(inPagina_), 1);
        riempie = true;
    } else {
        QWidget* schermo = nullptr;
        switch (p_.passi().passo()) {
            case Passo::app: schermo = schermoApp(); break;
            case Passo::resti: schermo = schermoResti(); break;
            case Passo::conferma: schermo = schermoConferma(); break;
            case Passo::lavoro: schermo = schermoLavoro(); break;
            case Passo::fatta: schermo = schermoFatto(); break;
        }
        // On the page the app, leftovers and done steps take all the height left. The confirmation
        // and the work keep their own height, and the stretch below holds them at the top, as it
        // does for each step in a panel.
        riempie = inPagina_ && p_.passi().passo() != Passo::lavoro && p_.passi().passo() != Passo::conferma;
        l->addWidget(schermo, riempie ? 1 : 0);
        l->addWidget(barraTasti());
    }
    if (!riempie) l->addStretch(1);
    radice_->addWidget(contenuto_);
    conservaCaselle(vecchio, contenuto_);
    // Setting the position is queued so that the layout can first give the scroll bar its range; a
    // value set before that would be clamped to the old, shorter range.
    if (scorre_ && scorrimento > 0) {
        // The list keeps its place when a tick rebuilds the screen.
        scorre_->widget()->adjustSize();
        QMetaObject::invokeMethod(
            scorre_, [s = QPointer<QScrollArea>(scorre_), scorrimento] {
                scorriTenendoIlFuoco(s, scorrimento);
            },
            Qt::QueuedConnection);
    }
    // The field is a new widget holding the same search text: focus and a cursor at the end let
    // typing go on where it was.
    if (conFuoco && cerca_) {
        cerca_->setFocus();
        cerca_->setCursorPosition(static_cast<int>(cerca_->text().size()));
    }
}

QWidget* ModaleDisinstalla::intestazione() {
    const Tinte t = tintePer(schemaDi(this));
    auto* testa = new QWidget;
    auto* lt = linea(testa, 10);
    const bool aggiornamenti = p_.scheda() == Scheda::aggiornamenti && conAggiornamenti();
    lt->addWidget(testoPagina(aggiornamenti ? QStringLiteral("Aggiornamenti") : QStringLiteral("Disinstalla app"),
                              QStringLiteral("Bold"), 24, t.inchiostro, false),
                  0, Qt::AlignBaseline);
    if (!aggiornamenti && p_.leggendo()) {
        // While the app step has no apps to show, the reading is of the apps themselves; a reading
        // at any other moment is announced as the search for leftovers.
        const bool guardo = p_.passi().passo() == Passo::app && p_.elenco().app().empty();
        auto* avviso = testoPagina(guardo ? QStringLiteral("Guardo le app…") : QStringLiteral("Cerco i resti…"),
                                   QStringLiteral("Semi"), 12.5, t.segnale, false);
        avviso->setObjectName(QStringLiteral("avvisoLettura"));
        lt->addWidget(avviso, 0, Qt::AlignBaseline);
    }
    lt->addStretch(1);
    return testa;
}

QWidget* ModaleDisinstalla::schede() {
    // Past the first step the chooser goes: a removal is not left half-way through the tabs.
    if (!conAggiornamenti()) return nullptr;
    // The updates tab is exempt from the step rule, otherwise its chooser would vanish and with it
    // the way back to "Togli app".
    if (p_.passi().passo() != Passo::app && p_.scheda() != Scheda::aggiornamenti) return nullptr;
    auto* riga = new QWidget;
    auto* l = linea(riga, 0);
    auto* scelta = new SceltaSchede({{static_cast<int>(Scheda::togli), QStringLiteral("Togli app")},
                                     {static_cast<int>(Scheda::aggiornamenti), QStringLiteral("Aggiornamenti")}},
                                    static_cast<int>(p_.scheda()));
    scelta->setObjectName(QStringLiteral("schede"));
    scelta->quandoSceglie([this](int v) { p_.impostaScheda(static_cast<Scheda>(v)); });
    l->addWidget(scelta);
    l->addStretch(1);
    return riga;
}

// Builds the buttons of the current step. The work step adds none, so a removal under way offers
// no button here.
QWidget* ModaleDisinstalla::barraTasti() {
    const Tinte t = tintePer(schemaDi(this));
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("barraTasti"));
    auto* l = linea(w, 8);
    l->setContentsMargins(0, 4, 0, 0);
    l->addStretch(1);
    switch (p_.passi().passo()) {
        case Passo::app: {
            if (!inPagina_) tasto(l, QStringLiteral("Chiudi"), false, larghezzaTasto(QStringLiteral("Chiudi")), [this] { p_.chiudi(); });
            avanti_ = tasto(l, titoloAvanti(), true, larghezzaAvanti(), [this] { p_.trovaResti(); });
            avanti_->setObjectName(QStringLiteral("avanti"));
            avanti_->setEnabled(!p_.elenco().sceltaApp().empty() && !p_.leggendo());
            break;
        }
        case Passo::resti:
            tasto(l, QStringLiteral("Indietro"), false, larghezzaTasto(QStringLiteral("Indietro")), [this] { p_.passi().indietro(); });
            // This button calls prosegui; disinstalla is called from the button of the
            // confirmation step.
            tasto(l, QStringLiteral("Disinstalla"), true, larghezzaTasto(QStringLiteral("Disinstalla")), [this] { p_.prosegui(); })
                ->setEnabled(!p_.scelta().nienteScelto());
            break;
        case Passo::conferma: {
            viaDiRitorno(tasto(l, QStringLiteral("Indietro"), false, larghezzaTasto(QStringLiteral("Indietro")),
                               [this] { p_.passi().indietro(); }));
            // Without a plan the label falls back to "Sì, togli" and the button is disabled. A
            // plan with no app but one leftover is enough to enable it.
            const auto& prova = p_.passi().prova();
            const QString si = testoQt(prova ? Disinstalla::titoloConferma(*prova) : std::string("Sì, togli"));
            tasto(l, si, true, larghezzaTasto(si), [this] { p_.disinstalla(); }, t.segnale)
                ->setEnabled(prova && (!prova->app.empty() || !prova->elementi.empty()));
            break;
        }
        case Passo::lavoro: break;
        case Passo::fatta: {
            // With no outcome recorded the closing label is the one for Verdetto::niente.
            const auto& esito = p_.passi().esito();
            const QString titolo =
                QString::fromUtf8(titoloChiudiFine(esito ? Disinstalla::verdettoDi(*esito) : Verdetto::niente));
            // On its page the end goes back to the page's own list, as the Space page does; as a panel it closes.
            tasto(l, titolo, true, larghezzaTasto(titolo), [this] { inPagina_ ? p_.apri() : p_.chiudi(); });
            break;
        }
    }
    return w;
}

// As a panel, a list that is not `centrato` gets a fixed height, so the app list stays 380 tall
// with two apps or two hundred; a `centrato` one may be shorter. On the page the layout decides.
// scorre_ remembers one area, so a screen should call this once.
QWidget* ModaleDisinstalla::scorrevole(QWidget* elenco, int altezzaDaSolo, bool centrato) {
    auto* s = scorrimentoSenzaBarre(elenco);
    if (!inPagina_) {
        s->setMaximumHeight(altezzaDaSolo);
        if (!centrato) s->setFixedHeight(altezzaDaSolo);
    }
    scorre_ = s;
    return s;
}

QWidget* ModaleDisinstalla::schermoLavoro() {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(10, &l);
    l->addWidget(intestazioneAlLavoro(QStringLiteral("Tolgo tutto…")));
    return w;
}

}  // namespace velto
