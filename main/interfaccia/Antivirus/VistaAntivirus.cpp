#include "interfaccia/Antivirus/VistaAntivirus.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "interfaccia/Antivirus/ArriviAntivirus.h"
#include "interfaccia/Antivirus/SchermateQuarantena.h"
#include "interfaccia/Antivirus/SchermateScansione.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/PagineAPassi/RigaEsito.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Finestra/NomiStatoLavori.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Sentinella/VerdettiServizi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

std::function<void(const std::string&)> VistaAntivirus::mostraFile = [](const std::string& p) { mostraNelFinder({p}); };
std::function<void(PannelloServizi::Scheda)> VistaAntivirus::apriServiziInSfondo = [](PannelloServizi::Scheda scheda) {
    PannelloServizi::condiviso().apri();
    PannelloServizi::condiviso().impostaScheda(scheda);
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::servizi);
};

namespace {

constexpr int larghezzaColonna = 300;

QString q(const std::string& s) { return testoQt(s); }

// The screens that share one content: the result with its question, the move and its end.
std::string contenutoDi(FaseAntivirus f) {
    if (f == FaseAntivirus::conferma) return "risultati";
    if (f == FaseAntivirus::fatta) return "sposto";
    return std::string(nomeFaseAntivirus(f));
}

// What the large number counts of the lists beside it, as cifraDellaPagina words it:
// the findings on the result pages, the arrivals to look at on the start page;
// the rules, which no list shows, are not counted.
std::optional<ContoDelTitolo> contoDellaCifra(const std::string& contenuto, std::optional<std::size_t> trovati,
                                              std::size_t arriviDaGuardare) {
    if ((contenuto == "risultati" || contenuto == "sposto") && trovati)
        return ContoDelTitolo{listaTrovati, static_cast<std::int64_t>(*trovati)};
    if (contenuto == "scelta" && arriviDaGuardare > 0)
        return ContoDelTitolo{listaArrivi, static_cast<std::int64_t>(arriviDaGuardare)};
    return std::nullopt;
}

// A card row as a plain button over the whole row.
QWidget* rigaCliccabile(const RigaRisultato& r, std::function<void()> azione, bool abilitata) {
    auto* p = new Premibile(std::move(azione));
    p->setObjectName(q(r.testo));
    p->setEnabled(abilitata);
    riga(p, 0)->addWidget(new RigaEsito(r));
    return p;
}

// A row whose press turns a setting on or off: a screen reader hears a check
// box named by the setting, on while `acceso` says so, its word as the detail.
QWidget* rigaInterruttore(const RigaRisultato& r, std::function<void()> azione, bool abilitata, std::function<bool()> acceso) {
    QWidget* w = rigaCliccabile(r, azione, abilitata);
    segnaCasella(w, [acceso = std::move(acceso)] { return acceso() ? Qt::Checked : Qt::Unchecked; },
                 [azione = std::move(azione), w] {
                     if (w->isEnabled()) azione();
                 });
    w->setAccessibleName(q(r.testo));
    w->setAccessibleDescription(q(r.valore));
    interruttore(w);
    return w;
}

// A caption of the fixed-width column: as tall as its lines at that width.
Didascalia* didascaliaColonna(const std::string& testo, int righe) {
    auto* d = new Didascalia(testoQt(testo), righe);
    d->setMinimumHeight(d->heightForWidth(larghezzaColonna));
    return d;
}

QWidget* scheda(const char* titolo, int spazio) {
    auto* w = new QWidget;
    auto* l = colonna(w, spazio);
    l->addWidget(new Etichetta(titolo));
    return w;
}

}  // namespace

VistaAntivirus::VistaAntivirus(Controlli& c, StatoAntivirusOsservato& s, SentinellaOsservata& sentinella,
                               QWidget* genitore)
    : QWidget(genitore), c_(c), s_(s), sentinella_(sentinella), rimetti_(s.domandaRimetti()),
      arrivo_(s.domandaArrivo()) {
    setObjectName("antivirus");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* corpo = new QHBoxLayout(this);
    corpo->setContentsMargins(0, 6, 0, 0);
    corpo->setSpacing(40);
    auto* sinistra = new QWidget(this);
    sinistra->setFixedWidth(larghezzaColonna);
    colonnaSinistra_ = colonna(sinistra, 0);
    corpo->addWidget(sinistra);
    auto* destra = new QWidget(this);
    colonnaDestra_ = colonna(destra, 0);
    corpo->addWidget(destra, 1);
    connect(&s_, &StatoAntivirusOsservato::cambiato, this, [this] { aggiorna(); });
    connect(&sentinella_, &SentinellaOsservata::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void VistaAntivirus::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Which arrivals still need the user also depends on the disk (a file
    // removed meanwhile), which no version follows: looked at afresh on each showing.
    if (nomeDestra_ == "scelta") letteDestra_.dimentica();
    s_.motore().aggiorna();
}

void VistaAntivirus::aggiorna() {
    aggiornaSinistra();
    aggiornaDestra();
}

void VistaAntivirus::sostituisci(QWidget*& attuale, QWidget* nuovo, QBoxLayout* dove) {
    // Out of the tree at once (no search finds the old rows), deleted once its own click has returned.
    QWidget* vecchio = scartaContenuto(attuale);
    attuale = nuovo;
    dove->addWidget(nuovo);
    // A file put back is told, and the keyboard the list held goes to the
    // words that tell it: the screen reader reads them on the focus, which
    // every desktop's bridge passes on; the next row is one Tab away.
    if (QWidget* esito = nuovo->findChild<QWidget*>("esitoRimesso"); esito && daAnnunciare_) {
        daAnnunciare_ = false;
        annunciaEsito(esito);
        if (avevaIlFuoco(vecchio)) {
            nuovo->setVisible(true);
            esito->setFocus(Qt::OtherFocusReason);
        }
    }
    conservaCaselle(vecchio, nuovo);
}

void VistaAntivirus::aggiornaSinistra() {
    const StatoAntivirus& m = s_.motore();
    // Only the count of the arrivals matters here: a new arrival that needs no look leaves the column as it is.
    const bool cambiate = letteSinistra_.cambiate({m.versioneFase(), m.risultato().versione(), m.quarantena().versioneElenco(),
                                                   m.regole().versioneFatti(), sentinella_.motore().versioneStato()});
    if (!cambiate && arriviDaGuardare() == arriviNellaCifra_) return;
    sostituisci(sinistra_, costruisciSinistra(), colonnaSinistra_);
}

std::size_t VistaAntivirus::arriviDaGuardare() const {
    Sentinella& w = sentinella_.motore();
    return arriviDellaPagina(w.arrivi(), w.daGuardare(arrivo_.chiesto())).daGuardare.size();
}

QWidget* VistaAntivirus::costruisciSinistra() {
    StatoAntivirus& m = s_.motore();
    Sentinella& w = sentinella_.motore();
    auto* col = new QWidget;
    auto* l = colonna(col, 16);

    auto* testa = new QWidget;
    auto* lt = colonna(testa, 8);
    lt->addWidget(testo("Antivirus", "Bold", 24, tintaInchiostro));
    // The number counts what the page beside it lists, never another list.
    const bool conEsito = m.risultato().esito() && m.fase() != FaseAntivirus::scansione;
    arriviNellaCifra_ = arriviDaGuardare();
    const std::size_t arrivi = arriviNellaCifra_;
    const auto [numero, unita] =
        cifraDellaPagina(contenutoDi(m.fase()),
                         conEsito ? std::optional<std::size_t>(m.risultato().esito()->trovati.size()) : std::nullopt, arrivi,
                         m.contoRegole());
    auto* cifra = new Cifra(q(numero), q(unita), 26);
    cifra->setObjectName("cifra");
    segnaTitolo(cifra, contoDellaCifra(contenutoDi(m.fase()), conEsito ? std::optional(m.risultato().esito()->trovati.size())
                                                                         : std::nullopt, arrivi));
    lt->addWidget(cifra, 0, Qt::AlignLeft);
    l->addWidget(testa);
    l->addWidget(new Filo);

    auto* regole = scheda(titoloSchedaRegole, 7);
    for (const auto& r : righeRegole({m.regole().versione(), m.regole().scaricate(), m.regole().automatici(), m.regole().erroreAggiornamento(), m.regole().rotte()}))
        regole->layout()->addWidget(new RigaEsito(r));
    l->addWidget(regole);

    auto* guardia = scheda("Sentinella", 7);
    const auto righe = righeSentinella({w.accesa(), w.rete(), w.inControllo(), w.accesso()});
    Sentinella* sw = &w;
    guardia->layout()->addWidget(rigaInterruttore(righe[0], [sw] { sw->impostaAccesa(!sw->accesa()); }, true,
                                                  [sw] { return sw->accesa(); }));
    guardia->layout()->addWidget(rigaInterruttore(righe[1], [sw] { sw->cambiaAvvioAllAccesso(); }, true,
                                                  [sw] { return sw->accesso() == Sentinella::Accesso::si; }));
    guardia->layout()->addWidget(rigaInterruttore(righe[2], [sw] { sw->impostaRete(!sw->rete()); }, w.accesa(),
                                                  [sw] { return sw->rete(); }));
    guardia->layout()->addWidget(didascaliaColonna(didascaliaSentinella(w.accesa()), 3));
    l->addWidget(guardia);

    auto* ultimo = scheda("Ultimo controllo", 7);
    if (const auto& u = m.risultato().ultimo()) {
        ultimo->layout()->addWidget(new RigaEsito(rigaUltimo(*u, dataAbbreviataEOra(u->data))));
        // What the scan lacked may take a third line.
        ultimo->layout()->addWidget(didascaliaColonna(didascaliaUltimo(*u), 3));
    } else {
        ultimo->layout()->addWidget(didascaliaColonna("Mai fatto con Velto.", 1));
    }
    l->addWidget(ultimo);

    auto* quarantena = scheda("Quarantena", 7);
    StatoAntivirus* sm = &m;
    const bool occupato = m.fase() == FaseAntivirus::scansione || m.fase() == FaseAntivirus::sposto;
    QWidget* inQuarantena =
        rigaCliccabile(rigaQuarantena(m.quarantena().inQuarantena().size()), [sm] { sm->mostraQuarantena(); }, !occupato);
    segnaTitolo(inQuarantena, ContoDelTitolo{listaQuarantena, static_cast<std::int64_t>(m.quarantena().inQuarantena().size())});
    // Its two words read together («Vuota niente») do not say what is empty: a screen reader hears the card's name in them.
    if (m.quarantena().inQuarantena().empty()) inQuarantena->setAccessibleName(QStringLiteral("Quarantena vuota"));
    quarantena->layout()->addWidget(inQuarantena);
    l->addWidget(quarantena);
    l->addStretch(1);
    return col;
}

bool VistaAntivirus::destraCambiata(const std::string& nome) {
    const StatoAntivirus& m = s_.motore();
    const VersioneModello& fase = m.versioneFase();
    if (nome == "scelta") return letteDestra_.cambiate({fase, sentinella_.motore().versioneArrivi(), arrivo_.versione()});
    if (nome == "risultati")
        return letteDestra_.cambiate({fase, m.risultato().versione(), m.risultato().versioneScelti(), versioneAperti_});
    if (nome == "sposto")
        return letteDestra_.cambiate(
            {fase, m.quarantena().versioneSpostamento(), m.risultato().versione(), m.risultato().versioneScelti()});
    return letteDestra_.cambiate({fase, m.quarantena().versioneElenco(), rimetti_.versione()});
}

void VistaAntivirus::aggiornaDestra() {
    StatoAntivirus& m = s_.motore();
    const std::string nome = contenutoDi(m.fase());
    // The put-back's line belongs to the list it was told in, not to the next visit.
    if (nome != "quarantena") rimesso_.clear();
    if (nome == "scansione") {
        if (!avanzamento_ || nome != nomeDestra_) {
            nomeDestra_ = nome;
            // Whatever screen comes after the scan is built afresh.
            letteDestra_.dimentica();
            avanzamento_ = new AvanzamentoScansione;
            sostituisci(destra_, avanzamento_, colonnaDestra_);
            colonnaDestra_->setAlignment(avanzamento_, Qt::AlignTop);
        }
        avanzamento_->imposta({m.corsa().passo(), m.corsa().fatti(), m.corsa().totale(), m.corsa().attuale(), m.corsa().inizio(), m.contoRegole(),
                               Impostazioni::condivise().booleano("sentinella.rete").value_or(true)});
        return;
    }
    if (!destraCambiata(nome)) return;
    // Within one screen the new content takes the old one's place at the same scroll height.
    int altezza = 0;
    if (nome == nomeDestra_ && destra_)
        if (auto* s = destra_->findChild<QScrollArea*>()) altezza = s->verticalScrollBar()->value();
    nomeDestra_ = nome;
    avanzamento_ = nullptr;
    auto* scorre = new ScorreConSfumatura(costruisciDestra(nome));
    sostituisci(destra_, scorre, colonnaDestra_);
    // A move just ended: its outcome's words take the keyboard that answered it, however fast it went.
    const bool finita = m.fase() == FaseAntivirus::fatta;
    if (finita && !mossaFinita_) fuocoAllEsito(scorre);
    mossaFinita_ = finita;
    if (altezza > 0) {
        scorre->area()->widget()->adjustSize();
        // The put-back's words, at the list's top, take the keyboard: they stay in sight.
        scorriTenendoIlFuoco(scorre->area(), altezza);
    }
}

QWidget* VistaAntivirus::costruisciDestra(const std::string& nome) {
    StatoAntivirus& m = s_.motore();
    auto* w = new QWidget;
    w->setObjectName(q(nome));
    auto* l = colonna(w, 14);
    if (nome == "scelta") {
        Sentinella& sw = sentinella_.motore();
        const auto daGuardare = sw.daGuardare(arrivo_.chiesto());
        AzioniArrivi az;
        az.chiedi = [this](const std::string& id) { arrivo_.chiedi(id); aggiorna(); };
        az.annulla = [this] { arrivo_.annulla(); aggiorna(); };
        az.sposta = [this](const EsitoArrivo& a) {
            if (!arrivo_.inizia(a.id())) return;
            aggiorna();
            // The answer goes to the shared question: the page that shows it may be a newer one.
            QPointer<StatoAntivirusOsservato> s(&s_);
            sentinella_.motore().quarantenaArrivo(a, [s](std::optional<std::string> errore) {
                if (!s) return;
                if (!errore) s->motore().quarantena().impostaInQuarantena(ElementoQuarantena::tutti());
                s->domandaArrivo().concludi(std::move(errore));
                emit s->cambiato();
            });
        };
        az.spegnilo = [](const EsitoArrivo& a) {
            if (!apriServiziInSfondo) return;
            apriServiziInSfondo(eVoceAllAccesso(a.percorso) ? PannelloServizi::Scheda::accesso
                                                            : PannelloServizi::Scheda::background);
        };
        az.lascia = [this](const std::string& id) { sentinella_.motore().lascia(id); };
        // The move's outcome as the history tells it: in quarantine as soon as
        // the record says so, even before the move's own answer is in. Its
        // words, or those under the row of an arrival that stayed, stand first
        // where its row stood: the keyboard that pressed «Sì, sposta» goes
        // there, never on to another arrival's row.
        const std::optional<std::string> spostato = arrivo_.lavora() ? arrivo_.chiesto() : arrivo_.spostato();
        const std::optional<std::string> frase = arrivoMessoInQuarantena(sw.arrivi(), spostato);
        QWidget* arrivi =
            sezioneArrivi(sw.arrivi(), daGuardare, arrivo_, az, ancoraEseguibili(m.quarantena().inQuarantena()),
                          arriviSpariti(daGuardare), frase.value_or(std::string()));
        if (arrivi && !daGuardare.empty()) l->addWidget(arrivi);
        auto* intro = new QWidget;
        auto* li = colonna(intro, 6);
        li->addWidget(testo("Protezioni e antivirus, insieme", "Bold", 18, tintaInchiostro));
        li->addWidget(testo(q(introControllaSicurezza(GiroControllo::gradoSezioneSingola)), "Medium", 13,
                            [](const Inchiostri& k) {
                                Colore x = k.inchiostro;
                                x.a *= 0.85;
                                return x;
                            },
                            true));
        l->addWidget(bloccoSpazio(intro));
        if (arrivi && daGuardare.empty()) l->addWidget(arrivi);
        l->addWidget(new Didascalia("Velto controlla soltanto: non sposta niente senza chiedertelo, e non cancella mai.", 2));
    } else if (nome == "risultati") {
        if (!m.risultato().esito()) return w;
        DatiRisultato d;
        d.esito = *m.risultato().esito();
        d.conferma = m.fase() == FaseAntivirus::conferma;
        d.scelti = m.risultato().scelti();
        d.aperti = aperti_;
        d.trovatiScelti = m.risultato().trovatiScelti();
        d.tuaApp = m.servizi().strumentoDelProprietario;
        AzioniRisultato a;
        StatoAntivirus* sm = &m;
        a.alternaScelta = [sm](const std::string& p) { sm->risultato().cambiaScelta(p); };
        a.alternaAperto = [this](const std::string& k) {
            animaConMolla([this, k] {
                if (!aperti_.erase(k)) aperti_.insert(k);
                versioneAperti_.avanza();
                aggiorna();
            });
        };
        a.mostraNelFinder = [](const std::string& p) { if (mostraFile) mostraFile(p); };
        l->addWidget(risultatoScansione(d, a));
    } else if (nome == "sposto") {
        DatiSpostamento d;
        d.fatta = m.fase() == FaseAntivirus::fatta;
        d.inizio = m.corsa().inizio();
        d.spostati = m.quarantena().spostati();
        d.nonSpostati = m.quarantena().nonSpostati();
        d.spostando = m.quarantena().spostando();
        d.scelti = m.risultato().trovatiScelti();
        l->addWidget(resocontoSpostamento(d));
    } else {
        AzioniQuarantena a;
        a.chiedi = [this](const std::string& id) {
            rimesso_.clear();
            rimetti_.chiedi(id);
            aggiorna();
        };
        a.annulla = [this] { rimetti_.annulla(); aggiorna(); };
        a.rimetti = [this](const ElementoQuarantena& e) {
            if (!rimetti_.inizia(e.id)) return;
            rimettendoId_ = e.id;
            rimettendoOriginale_ = e.originale;
            aggiorna();
            QPointer<StatoAntivirusOsservato> s(&s_);
            QPointer<VistaAntivirus> vista(this);
            s_.motore().quarantena().rimettiElemento(e, [s, vista, id = e.id](std::optional<std::string> errore) {
                if (!s) return;
                // A put-back ends in its own words whenever the list was read
                // again: the answer, not the order of the rebuilds, decides.
                if (vista && !errore && vista->rimettendoId_ == id) {
                    vista->rimesso_ = s->motore().quarantena().fineDelRimesso(id);
                    vista->daAnnunciare_ = !vista->rimesso_.empty();
                    vista->rimettendoId_.clear();
                }
                s->domandaRimetti().concludi(std::move(errore));
                emit s->cambiato();
            });
        };
        const std::vector<ElementoQuarantena>& elenco = m.quarantena().inQuarantena();
        // The entry being put back has left the list read from the disk: it went back, and is told so
        // in this very rebuild, before the keyboard goes on to the next row.
        if (!rimettendoId_.empty() && std::none_of(elenco.begin(), elenco.end(), [&](const ElementoQuarantena& e) { return e.id == rimettendoId_; })) {
            rimesso_ = m.quarantena().fineDelRimesso(rimettendoId_);
            if (rimesso_.empty()) rimesso_ = esitoRimessoAPosto(rimettendoOriginale_);
            daAnnunciare_ = true;
            rimettendoId_.clear();
        } else if (!rimetti_.lavora()) {
            rimettendoId_.clear();
        }
        l->addWidget(elencoQuarantena(elenco, rimetti_, a, rimesso_));
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
