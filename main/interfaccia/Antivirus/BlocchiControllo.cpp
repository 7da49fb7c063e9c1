#include "interfaccia/Antivirus/BlocchiControllo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <set>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiQuarantena.h"

namespace velto {

namespace {

QString q(const std::string& s) { return testoQt(s); }

// A quiet button found by its title.
TastoDiscreto* tastoDiscreto(const std::string& titolo) {
    auto* t = new TastoDiscreto(q(titolo));
    t->setObjectName(q(titolo));
    return t;
}

// The new content takes the old one's place: in the Tab chain where the page
// shows it, with the keyboard on the same control when the old one held it.
void rimpiazza(QWidget* contenitore, QWidget*& dentro, QWidget* nuovo) {
    QWidget* vecchio = scartaContenuto(dentro);
    dentro = nuovo;
    if (!nuovo) return;
    contenitore->layout()->addWidget(nuovo);
    conservaCaselle(vecchio, nuovo);
}

// The dots of the tour's antivirus block at this point of the scan.
CampoElasticoDati campoNelGiro(const PuntiNelGiro& punti) {
    CampoElasticoDati d;
    d.totale = punti.totale();
    d.pieni = punti.pieni();
    d.diametro = 11;
    d.spazio = 5;
    d.cursore = punti.cursore();
    return d;
}

// Whether the finding a row is named after is ticked.
std::function<bool(const QString&)> sceltiDi(const StatoAntivirus& m) {
    std::set<QString> scelti;
    for (const std::string& p : m.risultato().scelti()) scelti.insert(q(p));
    return [scelti](const QString& chiave) { return scelti.contains(chiave); };
}

// How many of the findings past the rows shown are ticked: the row that stands for them says it.
std::int64_t sceltiOltre(const StatoAntivirus& m, std::size_t mostrati) {
    const auto trovati = m.risultato().trovati();
    std::int64_t n = 0;
    for (std::size_t i = mostrati; i < trovati.size(); ++i) n += m.risultato().scelti().contains(trovati[i].percorso);
    return n;
}

constexpr std::size_t trovatiMostrati = 4;

}  // namespace

ContoDelTitolo contoDeiTrovati(std::size_t scelti, std::size_t trovati) {
    if (scelti > 0) return {listaTrovati, static_cast<std::int64_t>(scelti), false, true};
    return {listaTrovati, static_cast<std::int64_t>(trovati)};
}

AntivirusNelGiro::AntivirusNelGiro(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore)
    : QWidget(genitore), c_(c), s_(s) {
    colonna(this, 0);
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    connect(&s_, &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void AntivirusNelGiro::aggiorna() {
    const StatoAntivirus& m = s_.motore();
    const MotoreControlli& k = c_.motore();
    const bool rifai = lette_.cambiate({m.versioneFase(), m.risultato().versione(), k.versioneSezione(Sezione::sicurezza)});
    const bool avanzata = corsa_.cambiata(m.corsa().versione());
    if (!rifai && !avanzata) return;
    const auto& e = m.risultato().esito();
    const auto punti =
        puntiNelGiro(k.giro().attiva() == Sezione::sicurezza, m.fase(), m.corsa().fatti(), m.corsa().totale(),
                     e ? std::optional<std::int64_t>(e->file) : std::nullopt,
                     k.giro().statoSezione(Sezione::sicurezza).caso == StatoControllo::Caso::fatto);
    if (!rifai) {
        // A progress line fills the dots; the title and the findings stay.
        if (!punti || !campo_) return;
        campo_->impostaDati(campoNelGiro(*punti));
        campo_->setVisible(punti->n >= 1);
        return;
    }
    campo_ = nullptr;
    if (!punti) return rimpiazza(this, dentro_, new QWidget);
    auto* w = new QWidget;
    auto* l = colonna(w, 10);
    l->addWidget(new Etichetta(q(titoloNelGiro(punti->scansione, punti->n, e ? e->numeroRegole : 0))));
    // Made even before the first count, hidden until there are files to show.
    campo_ = new CampoElastico(campoNelGiro(*punti));
    campo_->setVisible(punti->n >= 1);
    l->addWidget(campo_);
    if (e && !e->trovati.empty()) l->addWidget(testoUnaRiga(q(lineaDaTogliere(e->trovati)), "Semi", 14, tintaSegnale));
    rimpiazza(this, dentro_, w);
}

AntivirusInPagina::AntivirusInPagina(Controlli& c, StatoAntivirusOsservato& s, bool tastiInBasso, QWidget* genitore)
    : QWidget(genitore), c_(c), s_(s), tastiInBasso_(tastiInBasso) {
    colonna(this, 0);
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    connect(&s_, &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void AntivirusInPagina::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    s_.motore().quarantena().impostaInQuarantena(ElementoQuarantena::tutti());
}

void AntivirusInPagina::seguiScelte(const StatoAntivirus& m) {
    seguiScelteRighe(dentro_, sceltiDi(m));
    const std::size_t n = m.risultato().trovatiScelti().size();
    const std::size_t tutti = m.risultato().trovati().size();
    if (auto* conto = dentro_->findChild<Etichetta*>("conto")) {
        conto->impostaTesto(q(etichettaInPagina(n, tutti)));
        segnaTitolo(conto, contoDeiTrovati(n, tutti));
    }
    for (QWidget* altri : dentro_->findChildren<QWidget*>())
        if (altri->property("altriTrovati").toBool())
            segnaRiga(altri, listaTrovati, 0, static_cast<std::int64_t>(tutti - trovatiMostrati), sceltiOltre(m, trovatiMostrati));
    for (TastoPunti* metti : dentro_->findChildren<TastoPunti*>())
        if (metti->property("mettiInQuarantena").toBool()) {
            // Found by its title, as every such button is.
            metti->impostaTitolo(q(titoloQuarantena(n)));
            metti->setObjectName(q(titoloQuarantena(n)));
            metti->setEnabled(n > 0);
        }
}

void AntivirusInPagina::aggiorna() {
    StatoAntivirus& m = s_.motore();
    const FaseAntivirus f = m.fase();
    const MotoreControlli& k = c_.motore();
    const bool vuota = k.giro().attiva() == Sezione::sicurezza || f == FaseAntivirus::scansione;
    // Empty while the security section or a scan runs: then only what ends that emptiness counts.
    const VersioneModello& sezione = k.versioneSezione(Sezione::sicurezza);
    const bool cambiata = vuota ? lette_.cambiate({sezione, m.versioneFase()})
                                : lette_.cambiate({sezione, m.versioneFase(), m.risultato().versione(),
                                                   m.quarantena().versioneSpostamento(), m.quarantena().versioneElenco()});
    const bool scelte = letteScelte_.cambiate({m.risultato().versioneScelti()});
    // A move run has just ended: its outcome is what the keyboard goes to.
    const bool spostamentoFinito = fase_ == FaseAntivirus::sposto && f == FaseAntivirus::fatta;
    fase_ = f;
    if (!cambiata) {
        // Only the ticks moved: the rows stay the same objects and follow them in place.
        if (scelte && dentro_) seguiScelte(m);
        return;
    }
    // Built whole before it joins the page: its controls then take their places in the Tab chain at once.
    auto* w = new QWidget;
    auto* l = colonna(w, 10);
    if (vuota) return rimpiazza(this, dentro_, w);
    // The findings' list, even when it holds none: a count of them beside it answers to it.
    segnaElenco(w, listaTrovati);
    StatoAntivirus* sm = &m;
    const auto& e = m.risultato().esito();
    const bool trovati = e && !e->trovati.empty();
    if (f == FaseAntivirus::fatta && (!m.quarantena().spostati().empty() || !m.quarantena().nonSpostati().empty())) {
        const auto fine = fineSpostamento(m.quarantena().spostati(), m.quarantena().nonSpostati().size());
        // Whole however long root's place makes it: it wraps, never cut on one line.
        auto* detto = testo(q(fine.testo), "Semi", 16, fine.tutti ? tintaVerde : tintaSegnale, true);
        // The keyboard comes here when the move ends: the screen reader reads how it went first.
        detto->rendiParoleDellaFine();
        l->addWidget(detto);
        // A reason can carry what to do by hand (a command): it wraps rather
        // than being cut, and a name's line breaks still show as on one line.
        for (const std::string& n : m.quarantena().nonSpostati()) {
            auto* motivo = testo(nomeQt(rigaNonSpostato(n)), "Medium", 12.5, tintaSegnale, true);
            motivo->rendiCopiabile();   // it may hold the command to paste in the Terminal
            l->addWidget(motivo);
        }
    }
    // What stayed after a move (left unticked, or not moved) is still there to
    // choose until a new scan, whatever phase the antivirus window went back
    // to: the page's headline and the check's row count these same findings.
    if (trovati) {
        // The count follows the ticks, as the button and the confirmation do.
        const std::size_t scelti = m.risultato().trovatiScelti().size(), tutti = m.risultato().trovati().size();
        auto* conto = new Etichetta(q(etichettaInPagina(scelti, tutti)));
        conto->setObjectName("conto");
        segnaTitolo(conto, contoDeiTrovati(scelti, tutti));
        l->addWidget(conto);
        auto* righe = new QWidget;
        righe->setMaximumWidth(640);
        auto* lr = colonna(righe, 0);
        const auto titoli = titoliDeiTrovati(e->trovati);
        for (std::size_t i = 0; i < e->trovati.size() && i < trovatiMostrati; ++i) {
            const TrovatoAntivirus& t = e->trovati[i];
            auto* r = new RigaPallino(m.risultato().scelti().contains(t.percorso), nomeQt(titoli[i]),
                                      q(fraseDelLuogo(t.percorso)), [sm, p = t.percorso] { sm->risultato().cambiaScelta(p); });
            r->setObjectName(q(t.percorso));
            segnaRiga(r, listaTrovati);
            r->setEnabled(f != FaseAntivirus::conferma && f != FaseAntivirus::sposto);
            lr->addWidget(r);
        }
        l->addWidget(righe, 0, Qt::AlignLeft);
        if (e->trovati.size() > trovatiMostrati) {
            auto* altri = tastoDiscreto(altriNeiDettagli(e->trovati.size() - trovatiMostrati));
            altri->setProperty("altriTrovati", true);
            segnaRiga(altri, listaTrovati, 0, static_cast<std::int64_t>(e->trovati.size() - trovatiMostrati),
                      sceltiOltre(m, trovatiMostrati));
            connect(altri, &QAbstractButton::clicked, this, [sm] { sm->apriDettagliDallaPagina(); });
            l->addWidget(altri, 0, Qt::AlignLeft);
        }
        if (!tastiInBasso_) {
            auto* tasti = new QWidget;
            auto* lt = riga(tasti, 10);
            if (f == FaseAntivirus::sposto) {
                lt->addWidget(testo("Sposto in quarantena…", "Semi", 16, tintaVerde));
            } else if (f == FaseAntivirus::conferma) {
                lt->addWidget(testo(q(m.frase()), "Semi", 16, tintaInchiostro, true), 1);
                auto* annulla = tastoPuntiLargo("Annulla", false, 110);
                connect(annulla, &QAbstractButton::clicked, this, [sm] { sm->tornaAiRisultati(); });
                auto* si = tastoPuntiLargo("Sì, sposta", true, 140);
                connect(si, &QAbstractButton::clicked, this, [sm] { sm->confermaESposta(); });
                lt->addWidget(annulla);
                lt->addWidget(si);
            } else {
                const std::size_t n = m.risultato().trovatiScelti().size();
                auto* metti = tastoPuntiLargo(q(titoloQuarantena(n)), true, 240);
                metti->setProperty("mettiInQuarantena", true);
                metti->setEnabled(n > 0);
                connect(metti, &QAbstractButton::clicked, this, [sm] { sm->chiediConferma(); });
                lt->addWidget(metti);
                lt->addWidget(testo("Non li cancello: si rimettono a posto quando vuoi.", "Medium", 12.5, tintaGrigio));
            }
            lt->addStretch(1);
            l->addWidget(tasti);
        }
    }
    auto* link = new QWidget;
    auto* ll = riga(link, 18);
    if (e) {
        auto* dettagli = tastoDiscreto("Dettagli ›");
        connect(dettagli, &QAbstractButton::clicked, this, [sm] { sm->apriDettagliDallaPagina(); });
        ll->addWidget(dettagli);
    }
    if (!m.quarantena().inQuarantena().empty()) {
        auto* quarantena = tastoDiscreto("Quarantena · " + std::to_string(m.quarantena().inQuarantena().size()) + " ›");
        segnaTitolo(quarantena, ContoDelTitolo{listaQuarantena, static_cast<std::int64_t>(m.quarantena().inQuarantena().size())});
        connect(quarantena, &QAbstractButton::clicked, this, [sm] { sm->apriQuarantenaDallaPagina(); });
        ll->addWidget(quarantena);
    }
    ll->addStretch(1);
    l->addWidget(link);
    rimpiazza(this, dentro_, w);
    if (spostamentoFinito) fuocoAllEsito(w);
}

MinacceNelResoconto::MinacceNelResoconto(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore)
    : QWidget(genitore), c_(c), s_(s) {
    colonna(this, 0);
    connect(&s_, &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void MinacceNelResoconto::aggiorna() {
    StatoAntivirus& m = s_.motore();
    const auto& e = m.risultato().esito();
    const bool scelte = letteScelte_.cambiate({m.risultato().versioneScelti()});
    if (!lette_.cambiate({m.risultato().versione()})) {
        // Only the ticks moved: the rows stay the same objects and follow them in place.
        if (scelte && dentro_) seguiScelteRighe(dentro_, sceltiDi(m));
        return;
    }
    auto* w = new QWidget;
    if (!e || e->trovati.empty()) return rimpiazza(this, dentro_, w);
    auto* l = colonna(w, 14);
    auto* righe = new QWidget;
    auto* lr = colonna(righe, 2);
    StatoAntivirus* sm = &m;
    const auto titoli = titoliDeiTrovati(e->trovati);
    for (std::size_t i = 0; i < e->trovati.size(); ++i) {
        const TrovatoAntivirus& t = e->trovati[i];
        // The report names each threat by where it is: a name alone does not tell which file goes.
        auto* r = new RigaPallino(m.risultato().scelti().contains(t.percorso), nomeQt(titoli[i]),
                                  nomeDistintoQt(percorsoConCasa(t.percorso)), [sm, p = t.percorso] { sm->risultato().cambiaScelta(p); });
        r->setObjectName(q(t.percorso));
        lr->addWidget(r);
    }
    l->addWidget(righe);
    l->addWidget(new Didascalia("Vanno in quarantena, non si cancellano: li rimetti a posto quando vuoi.", 2));
    auto* dettagli = new Premibile([this] { c_.motore().giro().apriAntivirus(); });
    dettagli->setObjectName("Dettagli nell'Antivirus ›");
    riga(dettagli, 0)->addWidget(testo("Dettagli nell'Antivirus ›", "Semi", 13, tintaInchiostro));
    l->addWidget(dettagli, 0, Qt::AlignLeft);
    rimpiazza(this, dentro_, w);
}

}  // namespace velto
