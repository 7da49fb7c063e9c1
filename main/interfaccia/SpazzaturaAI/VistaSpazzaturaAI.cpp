/*
 * Shows the engine's current step as a page and turns clicks into calls on the engine. Click
 * handlers do not edit widgets: they change the engine or the set of unfolded rows, and the page
 * is built again from that state through intestazione, corpo and tasti. A new colour scheme also
 * leads to a rebuild. Around each one, primaDiRicostruire saves the list's scroll offset and
 * dopoRicostruzione puts it back on the new scroll area. The reader of running apps and the opener
 * of the Claude panel are shared by the whole process and looked up whenever the list is built.
 */
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/SpazzaturaAI/BloccoStrumentoAI.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/SpazzaturaAI/PassiSpazzaturaAI.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/ProgrammiAperti.h"
#include "motore/SpazzaturaAI/PaginaAI.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

using Passo = MotoreStatoAI::Passo;

QString q(const std::string& s) { return testoQt(s); }

QLabel* testo(const std::string& t, const char* peso, double punti, const QColor& colore, bool aCapo = false) {
    auto* l = testoPagina(q(t), QString::fromLatin1(peso), punti, colore, aCapo);
    l->setObjectName(q(t));
    return l;
}

// Held in a function's static, so it is ready at first use and can be replaced before any page
// exists. The setter assigns through the returned reference.
std::function<std::set<std::string>()>& leggiAppAperte() {
    static std::function<std::set<std::string>()> leggi = [] { return nomiAppAperte(); };
    return leggi;
}

// Starts empty, unlike the reader above, which has a default.
std::function<void()>& apriClaude() {
    static std::function<void()> apri;
    return apri;
}

}  // namespace

const std::function<std::set<std::string>()>& VistaSpazzaturaAI::appAperte() { return leggiAppAperte(); }

void VistaSpazzaturaAI::impostaAppAperte(std::function<std::set<std::string>()> leggi) {
    leggiAppAperte() = std::move(leggi);
}

const std::function<void()>& VistaSpazzaturaAI::apriPannelloClaude() { return apriClaude(); }

// Takes effect the next time a list is built; setting it does not rebuild a page already open.
void VistaSpazzaturaAI::impostaApriPannelloClaude(std::function<void()> apri) { apriClaude() = std::move(apri); }

// The page keeps a reference to the state, which must therefore outlive it. The first build is
// started here and not in the base constructor, where virtual calls would not yet reach this
// class's overrides.
VistaSpazzaturaAI::VistaSpazzaturaAI(StatoAI& stato, QWidget* genitore)
    : PaginaAPassi(QStringLiteral("ai"), true, 0, genitore), st_(stato) {
    segui(&st_, &StatoAI::cambiato, st_.motore().versione());
    ricostruisci();
}

// A property or a new parent can change what schemaDi finds for this page. These events also come
// for unrelated properties, which seguiSchema lets pass by comparing schemes.
bool VistaSpazzaturaAI::event(QEvent* e) {
    const bool fatto = QWidget::event(e);
    if (e->type() == QEvent::DynamicPropertyChange || e->type() == QEvent::ParentChange) seguiSchema();
    return fatto;
}

void VistaSpazzaturaAI::showEvent(QShowEvent* e) {
    PaginaAPassi::showEvent(e);
    seguiSchema();
    // With an analysis already there, coming back to the page keeps it; a new search is then left
    // to the button.
    if (!st_.motore().analisi()) st_.motore().avviaRicerca();
}

// The window sets its root's scheme first; the page follows once that is done.
void VistaSpazzaturaAI::seguiSchema() {
    // Before the first build there is nothing to recolour. Each build records its scheme in
    // schemaUsato_, so a rebuild started here leaves the two equal and does not set off another.
    if (contenuto() && schemaDi(this) != schemaUsato_) ricostruisci();
}

void VistaSpazzaturaAI::apriChiudi(const std::string& chiave) {
    animaConMolla([&] {
        // erase returns how many keys it removed: 1 means the row was unfolded and is now folded,
        // 0 means it was folded and gets inserted.
        if (!dettagli_.erase(chiave)) dettagli_.insert(chiave);
        ricostruisci();
    });
}

// A tick or an unfolded row rebuilds the page: the list keeps its place.
void VistaSpazzaturaAI::primaDiRicostruire() {
    // Must be read while the old scroll area still exists. Clearing scorre_ then tells apart steps
    // without a list: leaving a list at 240 for the confirmation saves 240 but finds no area to
    // scroll, and the next rebuild saves 0, so the list comes back at its top.
    posizione_ = scorre_ ? scorre_->verticalScrollBar()->value() : 0;
    scorre_ = nullptr;
    schemaUsato_ = schemaDi(this);
}

void VistaSpazzaturaAI::dopoRicostruzione() {
    contenuto()->show();   // now, not at the next turn of the event loop
    // A new scroll bar has no full range until the layout has run, and a value set now would be
    // clamped, hence the wait of one turn. The scroll area is the timer's context, so if another
    // rebuild deletes it first, the call is dropped. The offset is copied because posizione_ may
    // have changed by then.
    if (scorre_ && posizione_ > 0)
        QTimer::singleShot(0, scorre_, [s = scorre_, posizione = posizione_] {
            scorriTenendoIlFuoco(s, posizione);
        });
}

// The confirmation and a list with an analysis take the spare height; the other steps keep their
// own. The base gets the same answer as the layout.
bool VistaSpazzaturaAI::corpo(QVBoxLayout& l) {
    const bool siAllunga = st_.motore().passo() == Passo::conferma ||
                           (st_.motore().passo() == Passo::elenco && st_.motore().analisi());
    l.addWidget(passoCorrente(), siAllunga ? 1 : 0);
    return siAllunga;
}

QWidget* VistaSpazzaturaAI::intestazione() {
    const Tinte t = tintePer(schemaDi(this));
    auto* w = new QWidget;
    auto* l = linea(w, 10);
    l->addWidget(testo("Spazzatura AI", "Bold", 24, t.inchiostro), 0, Qt::AlignBaseline);
    l->addStretch(1);
    if (st_.motore().cerca())
        l->addWidget(testo("Cerco gli strumenti di AI…", "Semi", 12.5, t.segnale), 0, Qt::AlignBaseline);
    return w;
}

QWidget* VistaSpazzaturaAI::passoCorrente() {
    const Tinte t = tintePer(schemaDi(this));
    switch (st_.motore().passo()) {
        case Passo::elenco: return elenco();
        case Passo::conferma: return corpoConferma(st_.motore().provaFatta(), t);
        case Passo::lavoro: return corpoLavoro();
        case Passo::fatta: return corpoEsito(st_.motore().esito(), st_.motore().provaFatta(), t);
    }
    // With no default label, a compiler can point out a step that was added to Passo and not
    // handled above. This empty widget serves only a value that matches no case.
    return new QWidget;
}

// Takes one of three shapes: the introduction alone while there is no analysis, the introduction
// and one sentence when no tool was found, or the introduction above a scrolling list. Only the
// last sets scorre_.
QWidget* VistaSpazzaturaAI::elenco() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    l->addWidget(testo(introSpazzaturaAI, "Medium", 13, t.grigio, true));
    const auto& analisi = st_.motore().analisi();
    if (!analisi) return w;
    if (analisi->strumenti.empty()) {
        l->addWidget(testo(nessunoStrumentoAI, "Semi", 15, t.inchiostro, true));
        return w;
    }
    QVBoxLayout* ls = nullptr;
    QWidget* strumenti = colonna(0, &ls);
    // The remove button in tasti names the same listaSceltiAI in its ContoDelTitolo, so the two
    // uses must keep the same key.
    segnaElenco(strumenti, listaSceltiAI);
    ls->setContentsMargins(0, 0, 0, 12);
    auto* testa = new QWidget;
    auto* lt = linea(testa, 6);
    lt->setContentsMargins(0, 0, 0, 4);
    const QString conteggio = q("Strumenti di AI · " + std::to_string(analisi->strumenti.size()));
    auto* etichetta = new Etichetta(conteggio);
    etichetta->setObjectName(conteggio);
    lt->addWidget(etichetta, 0, Qt::AlignVCenter);
    lt->addStretch(1);
    lt->addSpacing(8);
    lt->addWidget(testo(testoByte(analisi->byteLiberabili()) + " da scegliere", "Semi", 12.5, t.grigio), 0,
                  Qt::AlignVCenter);
    ls->addWidget(testa);

    // Read once for each build, so that all the blocks go by the same snapshot. The test matters
    // because calling an empty std::function throws.
    const std::set<std::string> aperte = appAperte() ? appAperte()() : std::set<std::string>{};
    // The two selection callbacks below hold this reference, not a copy of the ticks: each click
    // works out the new selection from the ticks as they are at that moment.
    MotoreStatoAI& m = st_.motore();
    ContestoBlocco c{
        .scelte = m.scelte(),
        .dettagli = dettagli_,
        .appAperte = aperte,
        .casa = casaAI(),
        .tinte = t,
        .scuro = schemaDi(this) == Schema::scuro,
        .scegliTutto = [&m](const StrumentoAI& s) { m.impostaScelte(scegliStrumento(s, m.scelte())); },
        .scegliUna = [&m](const VoceSpazio& v) { m.impostaScelte(scegliVoce(v, m.scelte())); },
        .apriChiudi = [this](const std::string& chiave) { apriChiudi(chiave); },
        .apriClaude = apriPannelloClaude(),
    };
    std::vector<std::int64_t> scelti;
    for (const auto& s : analisi->strumenti) scelti.push_back(byteScelti(s, m.scelte()));
    // The total is the sum that the remove button prints, so the tools' figures are fitted to it.
    // Rounded alone to whole units, two tools of 1.4 would print 1 and 1 beside a total of 2.8
    // printed as 3.
    const auto cifre = testiDelleParti(sommaByteVoci(m.vociScelte()), scelti);
    // Stored by tool id because the loop below hands one and the same context to every block.
    for (std::size_t i = 0; i < cifre.size(); ++i) c.sceltiStampati[analisi->strumenti[i].id] = cifre[i];
    bool primo = true;
    for (const auto& s : analisi->strumenti) {
        // The line goes before each block but the first, so three tools get two lines.
        if (!primo) {
            ls->addSpacing(8);
            ls->addWidget(new Filo);
            ls->addSpacing(8);
        }
        primo = false;
        ls->addWidget(bloccoStrumento(s, c));
    }
    ls->addStretch(1);
    scorre_ = scorrimentoSenzaBarre(strumenti);
    l->addWidget(scorre_, 1);
    return w;
}

QWidget* VistaSpazzaturaAI::tasti() {
    const Tinte t = tintePer(schemaDi(this));
    auto* w = new QWidget;
    auto* l = linea(w, 8);
    l->setContentsMargins(0, 4, 0, 0);
    MotoreStatoAI& m = st_.motore();
    // Connecting with the page as context ends the connection when the page goes, even if the
    // button were still alive.
    const auto tasto = [&](TastoPunti* b, auto azione, bool attivo = true) {
        connect(b, &QAbstractButton::clicked, this, azione);
        b->setEnabled(attivo);
        l->addWidget(b, 0, Qt::AlignVCenter);
    };
    // A width of 0 means measured from the title; a positive one is used as given.
    const auto largo = [](const QString& titolo, bool pieno, int larghezza = 0) {
        return tastoPuntiLargo(titolo, pieno, larghezza > 0 ? larghezza : larghezzaTasto(titolo));
    };
    const auto cerca = [&m] { m.avviaRicerca(); };
    switch (m.passo()) {
        case Passo::elenco:
            if (!m.analisi()) {
                // During the first search the button stays in place but is disabled, so it cannot
                // ask for a second one.
                tasto(largo(m.cerca() ? QStringLiteral("Cerco…") : QStringLiteral("Controlla"), true), cerca, !m.cerca());
            } else {
                tasto(largo(QStringLiteral("Controlla di nuovo"), false, 180), cerca, !m.cerca());
                const auto scelte = m.vociScelte();
                // One sum feeds both the button's title and the figure given to segnaTitolo, so
                // the two cannot differ.
                const std::int64_t byte = sommaByteVoci(scelte);
                auto* togli = largo(q(titoloTogli(byte)), true);
                // Its figure is what the tools print as chosen, added up.
                if (!scelte.empty()) segnaTitolo(togli, ContoDelTitolo{listaSceltiAI, byte, true, false, q(testoByte(byte))});
                // Needs at least one tick, and no search under way, so that no confirmation starts
                // from a list that is being searched anew.
                tasto(togli, [&m] { m.preparaConferma(); }, !scelte.empty() && !m.cerca());
            }
            break;
        case Passo::conferma: {
            auto* indietro = largo(QStringLiteral("Indietro"), false, 104);
            viaDiRitorno(indietro);
            tasto(indietro, [&m] { m.tornaAllElenco(); });
            const QString titolo = QStringLiteral("Sì, togli");
            auto* si = new TastoPunti(titolo, OpzioniTastoPunti{.pieno = true, .colore = t.segnale, .coloreSopra = {},
                                                                        .tintaSoloSopra = false, .lavora = false,
                                                                        .compatto = false});
            si->setFixedWidth(larghezzaTasto(titolo));
            si->setObjectName(titolo);
            // The yes depends on the dry run, not on the ticks: items can be ticked and still
            // leave nothing to remove.
            tasto(si, [&m] { m.togli(); }, qualcosaDaTogliere(m.provaFatta()));
            break;
        }
        case Passo::lavoro: break;
        case Passo::fatta: {
            // A run that removed nothing is closed, never called done.
            const Verdetto v = m.esito() ? verdettoDi(*m.esito()) : Verdetto::niente;
            tasto(largo(QString::fromUtf8(titoloChiudiFine(v)), true), [&m] { m.chiudiEsito(); });
            break;
        }
    }
    l->addStretch(1);
    return w;
}

// Registers a maker, not a page: StatoAI::condiviso is first touched when the maker runs. The page
// is made without a parent, so whoever calls the maker has to give it an owner.
void registraPaginaSpazzaturaAI() {
    FabbricaPagine::condivisa().pagine[VoceIndice::ai] = [](bool) -> QWidget* {
        return new VistaSpazzaturaAI(StatoAI::condiviso());
    };
}

}  // namespace velto
