#include "interfaccia/Antivirus/ArriviAntivirus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Formato/FormatoData.h"

namespace velto {

namespace {

QString q(const std::string& s) { return testoQt(s); }

// The level's colour and its opacity.
std::pair<TestoTinto::Tinta, double> coloreArrivo(EsitoArrivo::Livello l) {
    switch (l) {
        case EsitoArrivo::Livello::info: return {tintaGrigio, 1};
        case EsitoArrivo::Livello::sospetto: return {tintaSegnale, 0.6};
        case EsitoArrivo::Livello::pericoloso: return {tintaSegnale, 1};
        case EsitoArrivo::Livello::pulito: break;
    }
    return {tintaVerde, 1};
}

// A button of an arrival's row: a screen reader hears which file it acts on.
QWidget* tasto(QLayout* l, const char* titolo, bool pieno, int larghezza, std::function<void()> azione,
               const QString& oggetto) {
    auto* t = tastoPuntiLargo(titolo, pieno, larghezza);
    t->impostaOggetto(oggetto);
    QObject::connect(t, &QAbstractButton::clicked, t, [azione = std::move(azione)] { if (azione) azione(); });
    l->addWidget(t);
    return t;
}

// Words that tell how the arrival's move ended: a stop of their own, which
// the keyboard that pressed «Sì, sposta» comes to first.
TestoTinto* esitoArrivo(const QString& parole, const char* peso, double punti, TestoTinto::Tinta tinta) {
    auto* t = testo(parole, peso, punti, std::move(tinta), true);
    t->setObjectName(nomeEsitoArrivo);
    t->rendiParoleDellaFine();
    return t;
}

// `oggetto`: the file its buttons act on, as the list tells it from its namesakes.
QWidget* rigaPiena(const EsitoArrivo& a, const QString& oggetto, const DomandaConferma& domanda, const AzioniArrivi& az,
                   bool sparito) {
    const std::string id = a.id();
    auto* w = new QWidget;
    w->setObjectName(q(id));
    auto* c = colonna(w, 6);
    c->setContentsMargins(0, 8, 0, 8);
    auto* testa = new QWidget;
    auto* lt = riga(testa, 10);
    const auto [tinta, opacita] = coloreArrivo(a.livello);
    const bool pericoloso = a.livello == EsitoArrivo::Livello::pericoloso;
    lt->addWidget(new Bollino(10, tinta, opacita), 0, Qt::AlignVCenter);
    // A file name has no blanks to wrap at: a long one shortens in the middle and reads whole in its tooltip.
    lt->addWidget(testoUnaRiga(q(a.titolo), "Semi", 15, pericoloso ? tintaSegnale : tintaInchiostro, Qt::ElideMiddle), 1);
    c->addWidget(testa);
    c->addWidget(testo(nomeQt(a.spiegazione), "Medium", 12.5,
                       [](const Inchiostri& k) {
                           Colore x = k.inchiostro;
                           x.a *= 0.75;
                           return x;
                       },
                       true));
    c->addWidget(testoUnaRiga(q(lineaArrivo(a, dataAbbreviataEOra(a.data))), "Medium", 12, tintaGrigio, Qt::ElideMiddle));
    if (const auto errore = domanda.erroreDi(id); errore && !sparito)
        c->addWidget(esitoArrivo(q(*errore), "Semi", 12, tintaSegnale));
    // The buttons go on to a second line rather than lose their labels in a narrow column.
    auto* tasti = new QWidget;
    auto* lb = new RigaACapo(10, tasti);
    lb->setContentsMargins(0, 2, 0, 0);
    if (sparito) {
        // Gone while asked about: the card says so and closes at the person's word.
        c->addWidget(esitoArrivo(q(arrivoNonCePiu), "Medium", 12.5, tintaGrigio));
        tasto(lb, "Chiudi", true, 100, az.annulla, oggetto);
    } else if (domanda.chiede(id)) {
        auto* domandaSposto = testo(q(testoSpostoInQuarantena(tieneIlPermessoDiPartire(a.percorso))), "Medium", 12.5,
                                    tintaGrigio, true);
        domandaDellaConferma(domandaSposto);
        c->addWidget(domandaSposto);
        viaDiRitorno(tasto(lb, "Annulla", false, 100, az.annulla, oggetto));
        tasto(lb, "Sì, sposta", true, 130, [f = az.sposta, a] { if (f) f(a); }, oggetto);
    } else {
        tasto(lb, "Metti in quarantena", pericoloso, 200, [f = az.chiedi, id] { if (f) f(id); }, oggetto);
        if (a.tipo == EsitoArrivo::Tipo::servizio) tasto(lb, "Spegnilo", false, 120, [f = az.spegnilo, a] { if (f) f(a); }, oggetto);
        tasto(lb, "Lascia", false, 100, [f = az.lascia, id] { if (f) f(id); }, oggetto);
    }
    c->addWidget(tasti);
    return w;
}

// A short row says its verdict's words under its title, whatever the level:
// the dot's colour alone would leave a warning looking like a clean file,
// on the screen and to a screen reader alike.
QWidget* rigaBreve(const EsitoArrivo& a, const std::set<std::string>& ancoraEseguibili) {
    auto* w = new QWidget;
    w->setObjectName(q(a.id()));
    auto* c = colonna(w, 2);
    c->setContentsMargins(0, 4, 0, 4);
    auto* testa = new QWidget;
    auto* l = riga(testa, 10);
    // Moved or gone, its file is no longer where it arrived: its dot no longer warns.
    const bool sparito = !a.inQuarantena && !fileDellArrivoPresente(a);
    const auto [tinta, opacita] =
        a.inQuarantena || sparito ? std::pair<TestoTinto::Tinta, double>{tintaGrigio, 1} : coloreArrivo(a.livello);
    l->addWidget(new Bollino(9, tinta, opacita), 0, Qt::AlignVCenter);
    QWidget* titolo = testoUnaRiga(q(titoloArrivoBreve(a)), "Medium", 13.5, tintaInchiostro, Qt::ElideMiddle);
    // The title is what a screen reader names the row by; the level and the words come with it.
    titolo->setAccessibleDescription(nomeQt(descrizioneArrivo(a)));
    l->addWidget(titolo, 1, Qt::AlignVCenter);
    l->addSpacing(8);
    const bool eseguibile = a.inQuarantena && ancoraEseguibili.contains(*a.inQuarantena);
    l->addWidget(testo(q(statoArrivoBreve(a, eseguibile, sparito)), "Medium", 12, tintaGrigio), 0, Qt::AlignVCenter);
    l->addWidget(testo(q(oraBreve(a.data)), "Medium", 12, tintaGrigio), 0, Qt::AlignVCenter);
    c->addWidget(testa);
    if (!a.spiegazione.empty()) {
        auto* parole = testo(nomeQt(a.spiegazione), "Medium", 12, tintaGrigio, true);
        parole->setObjectName("parole");
        parole->setContentsMargins(19, 0, 0, 0);   // under the title, past the dot
        c->addWidget(parole);
    }
    return w;
}

}  // namespace

QWidget* sezioneArrivi(const std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& daGuardare,
                       const DomandaConferma& domanda, const AzioniArrivi& azioni,
                       const std::set<std::string>& ancoraEseguibili, const std::set<std::string>& spariti,
                       const std::string& spostato) {
    if (arrivi.empty()) return nullptr;
    const ArriviDellaPagina p = arriviDellaPagina(arrivi, daGuardare);
    auto* w = new QWidget;
    w->setObjectName("arrivi");
    segnaElenco(w, listaArrivi);
    auto* c = colonna(w, 0);
    // Longer than the column: cut with "…", whole on hover and for the screen reader.
    c->addWidget(testoUnaRiga(q(titoloArrivi(p)), "Bold", 17, tintaInchiostro));
    c->addSpacing(4);
    c->addWidget(testo(q(introArrivi()), "Medium", 12.5, tintaGrigio, true));
    c->addSpacing(8);
    if (!spostato.empty()) {
        c->addWidget(esitoArrivo(nomeQt(spostato), "Semi", 13.5, tintaVerde));
        c->addSpacing(8);
    }
    std::vector<std::string> percorsi;
    for (const EsitoArrivo& a : p.daGuardare) percorsi.push_back(a.percorso);
    const std::vector<std::string> oggetti = nomiDeiFile(percorsi);
    // The keyboard handed to the page goes to the arrival asked about, else to
    // the first one: never to the watchdog's switches above.
    QWidget* mira = nullptr;
    for (std::size_t i = 0; i < p.daGuardare.size(); ++i) {
        const EsitoArrivo& a = p.daGuardare[i];
        QWidget* r = rigaPiena(a, nomeQt(oggetti[i]), domanda, azioni, spariti.contains(a.id()));
        segnaRiga(r, listaArrivi);
        if (!mira || domanda.chiesto() == a.id()) mira = r;
        c->addWidget(r);
    }
    if (mira)
        if (auto* primo = mira->findChild<QAbstractButton*>()) bersaglio(primo);
    for (const EsitoArrivo& a : p.altri) c->addWidget(rigaBreve(a, ancoraEseguibili));
    return bloccoSpazio(w);
}

}  // namespace velto
