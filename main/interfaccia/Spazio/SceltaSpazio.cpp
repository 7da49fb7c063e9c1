// The choice phase of the Space page: the app data box, the four sections with
// their groups and item rows, the items kept out and the notes.
#include <QBoxLayout>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "interfaccia/Spazio/PaginaMappa.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Spazio/RigaVoce.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

namespace {

// The limit is inclusive: exactly this many bytes already gets the signal colour in
// `scatolaDatiApp`, one byte less does not.
constexpr std::int64_t sogliaDatiPesantiByte = 10737418240;   // 10 GiB
constexpr std::size_t percorsiMostrati = 3;
// The file manager button takes more paths than the details list: with 12 paths, 3 are written out
// and 10 are handed over.
constexpr std::size_t percorsiAlFinder = 10;

QString q(const std::string& s) { return testoQt(s); }

Pallino::Stato statoPallino(StatoScelta s) {
    switch (s) {
        case StatoScelta::vuoto: return Pallino::Stato::vuoto;
        case StatoScelta::mezzo: return Pallino::Stato::mezzo;
        // Leaves the switch for the return at the end, so the function returns a value on every
        // path while each enumerator still has its own case.
        case StatoScelta::pieno: break;
    }
    return Pallino::Stato::pieno;
}

// The dot of a section or a group (`cosa`): pressing it chooses all, or clears all when all are chosen.
QWidget* tastoScelta(MotoreControlli& m, const std::vector<VoceSpazio>& voci, const QString& nome, const QString& cosa) {
    // State and ids are taken when the dot is built, so a press acts on what the dot shows. Both
    // `vuoto` and `mezzo` pass true and choose everything; `pieno` passes false and clears.
    const StatoScelta s = statoScelta(voci, m.spazio().scelteSpazio());
    const auto id = idDi(voci);
    auto* t = new Premibile([&m, id, s] { m.spazio().scegliVoci(id, s != StatoScelta::pieno); });
    t->setObjectName(nome);
    auto* spunta = new Pallino(statoPallino(s), t);
    // The dot forwards to its parent button, so both run the same action. Capturing `t` is sound
    // because the dot is its child and is destroyed with it.
    spunta->sceglie(cosa, [t] { t->premi(); });
    riga(t)->addWidget(spunta);
    return t;
}

std::optional<QString> appAperta(const VoceSpazio& v, const SpazioPieno& pagina) {
    // This check must come first: it also guarantees that `v.app` holds a value, which the lines
    // below dereference.
    if (!nominaAppAperta(v, pagina.appAperte())) return std::nullopt;
    // For an app whose lowercased name contains this text, the label says that it is open but
    // leaves out the promise to close it.
    const bool chat = minuscolo(*v.app).find("claude") != std::string::npos;
    return q(*v.app + (chat ? " aperta" : " aperta · la chiudo io"));
}

QWidget* dettagliVoce(const VoceSpazio& v) {
    auto* w = new QWidget;
    auto* l = colonna(w, 5);
    // The right margin of 28 equals the chevron strip of `RigaVoce`, so the text stops where that
    // strip begins.
    l->setContentsMargins(30, 0, 28, 8);
    l->addWidget(testo(q(v.spiegazione), "Medium", 12.5, tintaInchiostro, true, w));
    l->addWidget(testo(q("Cosa perdi: " + v.cosaPerdi), "Medium", 12.5, tintaGrigio, true, w));
    if (const auto nota = notaGemelle(v)) l->addWidget(testo(q(*nota), "Medium", 12.5, tintaSegnale, true, w));
    // An item handled by a command shows that command in place of its paths, and so gets no button
    // to reveal files.
    if (v.azione.caso == VoceSpazio::Azione::Caso::comando) {
        l->addWidget(testo(q("Lo fa il comando «" + v.azione.comando + "»."), "Medium", 12, tintaGrigio, true, w));
        return w;
    }
    const std::string casa = luoghi().casa.string();
    for (std::size_t i = 0; i < std::min(percorsiMostrati, v.percorsi.size()); ++i)
        l->addWidget(testoUnaRiga(nomeDistintoQt(percorsoBreve(v.percorsi[i], casa)), "Medium", 11.5, tintaGrigio, Qt::ElideMiddle, w));
    // The remainder is counted from the full list: 5 paths give 3 lines and a note for the other
    // 2. The subtraction cannot wrap, since the size is known to be greater here.
    if (v.percorsi.size() > percorsiMostrati)
        l->addWidget(testo(q(eAltri(static_cast<std::int64_t>(v.percorsi.size() - percorsiMostrati))), "Medium", 11.5,
                           tintaGrigio, false, w));
    // A copy that the button's lambda keeps, so a later press does not depend on `v`. The `min`
    // keeps the end iterator within short lists.
    std::vector<std::string> daMostrare(v.percorsi.begin(),
                                        v.percorsi.begin() + static_cast<long>(std::min(percorsiAlFinder, v.percorsi.size())));
    auto* finder = new Premibile([daMostrare] { mostraNelFinder(daMostrare); }, w);
    finder->setObjectName(testoMostraNellaCartella);
    auto* fl = riga(finder);
    fl->setContentsMargins(0, 2, 0, 0);
    fl->addWidget(testo(testoMostraNellaCartella, "Semi", 12, tintaInchiostro, false, finder));
    fl->addStretch();
    l->addWidget(finder);
    return w;
}

}  // namespace

// One item: the choice with its label, the details chevron and, when open, the details.
QWidget* rigaVoce(SpazioPieno& pagina, const VoceSpazio& v) {
    // The row reads its state from two places: the choice from the engine, the open details from
    // the page. Neither is kept in the widget, so a row built again for the same id comes out in
    // the same state.
    MotoreControlli& m = pagina.controlli().motore();
    const bool scelta = m.spazio().scelteSpazio().contains(v.id);
    const bool aperti = pagina.dettagli().contains(v.id);
    DatiRigaVoce d;
    d.titolo = q(v.titolo);
    d.esclusa = v.esclusa;
    d.scelta = scelta;
    d.password = v.password;
    d.appAperta = appAperta(v, pagina);
    if (v.data) d.eta = q(testoEta(*v.data, Momento::adesso()));
    d.byte = q(v.testoByte());
    d.dettagliAperti = aperti;
    // The choice callback sets the opposite of the value drawn, rather than toggling what is
    // current: a row drawn unchosen passes true however many times it is called. It also refuses
    // excluded items itself, because a mouse click on such a row still reaches it. The id is
    // copied, so the callbacks do not hold on to `v`.
    auto* riga = new RigaVoce(
        std::move(d),
        [&m, id = v.id, esclusa = v.esclusa, scelta] {
            if (!esclusa) m.spazio().sceltaSpazio(id, !scelta);
        },
        [&pagina, id = v.id] { pagina.inverti(pagina.dettagliModificabili(), id); });
    riga->setObjectName(q("voce:" + v.id));
    // Closed, the result is the `RigaVoce` itself; open, it is a wrapper holding the row and its
    // details under another object name. Callers must not assume one type.
    if (!aperti) return riga;
    auto* w = new QWidget;
    w->setObjectName(q("aperta:" + v.id));
    auto* l = colonna(w);
    riga->setParent(w);
    l->addWidget(riga);
    l->addWidget(dettagliVoce(v));
    return w;
}

namespace {

// A block's title in bold over its grey sentence.
QWidget* titoloConFrase(const QString& titolo, const QString& frase, QWidget* genitore) {
    auto* titoli = new QWidget(genitore);
    auto* til = colonna(titoli, 2);
    til->addWidget(testo(titolo, "Bold", 17, tintaInchiostro, false, titoli));
    til->addWidget(testo(frase, "Medium", 12, tintaGrigio, true, titoli));
    return titoli;
}

// `cifra` arrives already rounded together with the sibling groups by `sezione`. Formatting
// `g.totale` here instead could break the sum printed for the section.
QWidget* gruppo(SpazioPieno& pagina, const GruppoSpazio& g, const std::string& cifra) {
    MotoreControlli& m = pagina.controlli().motore();
    auto* w = new QWidget;
    w->setObjectName(q("gruppo:" + g.chiave));
    // The page's headline counts the recommended items of the groups it lists.
    std::vector<VoceSpazio> consigliate;
    for (const VoceSpazio& v : g.voci)
        if (v.consigliato) consigliate.push_back(v);
    // This amount covers the recommended items alone, while `cifra` stands for the whole group, so
    // the two can differ. The root of `vistaScelta` is marked with the same list.
    segnaRiga(w, listaConsigliati, sommaByteVoci(consigliate));
    auto* l = colonna(w);
    auto* testa = new QWidget(w);
    auto* tl = riga(testa, 6);
    tl->setContentsMargins(0, 3, 0, 3);
    tl->addWidget(tastoScelta(m, g.voci, "sceltaGruppo", q(g.nome)));
    // Whether a group is open lives in the page under its key, not in this widget, so it survives
    // when the widget is built again.
    const bool aperto = pagina.aperti().contains(g.chiave);
    auto* apri = new Premibile([&pagina, k = g.chiave] { pagina.inverti(pagina.apertiModificabili(), k); }, testa);
    apri->setObjectName("apriGruppo");
    segnaEspandibile(apri, [aperto] { return aperto; });
    auto* al = riga(apri, 8);
    al->addWidget(testoUnaRiga(q(g.nome), "Semi", 14, tintaInchiostro), 0);
    al->addWidget(testo(q(testoVoci(g.voci.size())), "Medium", 11.5, tintaGrigio, false, apri));
    al->addStretch(1);
    al->addWidget(testo(q(cifra), "Semi", 13.5, tintaInchiostro, false, apri));
    al->addWidget(new Freccia(aperto, 14, apri));
    // The stretch gives this button all the width beside the dot, so pressing anywhere along the
    // head opens the group and the dot alone changes the choice.
    tl->addWidget(apri, 1);
    l->addWidget(testa);
    // Rows are built for open groups alone; a closed group costs just its head, however many items
    // it has.
    if (aperto) {
        auto* voci = new QWidget(w);
        auto* vl = colonna(voci);
        vl->setContentsMargins(23, 0, 0, 6);
        for (const VoceSpazio& v : g.voci) vl->addWidget(rigaVoce(pagina, v));
        l->addWidget(voci);
    }
    return w;
}

// `cifraScelta` is the section's share of the «Togli» figure, rounded with the other sections' shares.
QWidget* sezione(SpazioPieno& pagina, const SezioneSpazio& s, const std::vector<VoceSpazio>& tutte,
                 const std::string& cifraScelta) {
    MotoreControlli& m = pagina.controlli().motore();
    // The same split by grade that `vistaScelta` uses to decide which sections to show. The groups
    // are then flattened into `voci`, so the section's dot and totals cover exactly the items
    // listed under it.
    const auto gruppi = gruppiDelGrado(tutte, s.grado);
    std::vector<VoceSpazio> voci;
    for (const auto& g : gruppi) voci.insert(voci.end(), g.voci.begin(), g.voci.end());
    auto* w = new QWidget;
    w->setObjectName(q("sezione:" + std::to_string(s.grado)));
    auto* l = colonna(w);
    auto* testa = new QWidget(w);
    auto* tl = riga(testa, 6);
    tl->setContentsMargins(0, 0, 0, 8);
    tl->addWidget(tastoScelta(m, voci, "sceltaSezione", QString::fromUtf8(s.titolo)));
    tl->addWidget(titoloConFrase(s.titolo, s.frase, testa), 1);
    tl->addSpacing(8);
    auto* somme = new QWidget(testa);
    auto* sl = colonna(somme, 2);
    const auto scelte = vociScelte(voci, m.spazio().scelteSpazio());
    // With nothing chosen the label reads "niente" instead of a zero amount. The figure itself is
    // still registered below, so that record does not depend on the wording.
    auto* scelto = testo(scelte.empty() ? "niente" : q(cifraScelta), "Bold", 16, tintaInchiostro, false, somme);
    scelto->setObjectName("sceltoSezione");
    // Registers the exact byte sum of the chosen items, not the rounded text; the printed figure
    // is attached separately on the next line.
    segnaRiga(scelto, listaSceltiSpazio, sommaByteVoci(scelte));
    segnaCifraRiga(scelto, q(cifraScelta));
    scelto->setAlignment(Qt::AlignRight);
    sl->addWidget(scelto);
    const std::int64_t totale = sommaByteVoci(voci);
    auto* su = testo(q("su " + testoByte(totale)), "Medium", 11.5, tintaGrigio, false, somme);
    su->setAlignment(Qt::AlignRight);
    sl->addWidget(su);
    tl->addWidget(somme);
    l->addWidget(testa);
    // The groups' figures add up, as printed, to the section's «su».
    std::vector<std::int64_t> parti;
    for (const auto& g : gruppi) parti.push_back(g.totale);
    // Rounding each part alone can miss the printed total: three groups of 1.33 would read 1.3
    // each, 3.9 in all, under a total of 4.0. The texts are therefore made together, and `cifre`
    // follows the order of `gruppi`, which the loop below relies on.
    const auto cifre = testiDelleParti(totale, parti);
    for (std::size_t i = 0; i < gruppi.size(); ++i) {
        l->addWidget(new Filo(w));
        l->addWidget(gruppo(pagina, gruppi[i], cifre[i]));
    }
    return bloccoSpazio(w);
}

// Takes neither the page nor the engine, because nothing here can be chosen or opened: the box
// shows each app's size and how to slim it down.
QWidget* scatolaDatiApp(const std::vector<DatoApp>& dati) {
    auto* w = new QWidget;
    w->setObjectName("Dati delle app");
    auto* l = colonna(w);
    auto* testa = new QWidget(w);
    auto* tl = riga(testa, 12);
    tl->setContentsMargins(0, 0, 0, 8);
    tl->addWidget(titoloConFrase("Dati delle app",
                                 "Chat, foto e file delle tue app: Velto non li cancella. Si alleggeriscono dall'app.",
                                 testa),
                  1);
    std::int64_t totale = 0;
    for (const auto& d : dati) totale += d.byte;
    tl->addWidget(testo(q(testoByte(totale)), "Bold", 16, tintaInchiostro, false, testa));
    l->addWidget(testa);
    for (const DatoApp& d : dati) {
        l->addWidget(new Filo(w));
        auto* r = new QWidget(w);
        auto* rl = colonna(r, 3);
        rl->setContentsMargins(0, 9, 0, 9);
        auto* su = new QWidget(r);
        auto* sul = riga(su, 8);
        sul->addWidget(testoUnaRiga(nomeDistintoQt(d.nome), "Semi", 14, tintaInchiostro), 1);
        sul->addWidget(testo(q(testoByte(d.byte)), "Semi", 13.5,
                             d.byte >= sogliaDatiPesantiByte ? tintaSegnale : tintaInchiostro, false, su));
        rl->addWidget(su);
        rl->addWidget(testo(q(d.comeFare), "Medium", 12, tintaGrigio, true, r));
        l->addWidget(r);
    }
    return bloccoSpazio(w);
}

QWidget* scatolaEscluse(SpazioPieno& pagina, const std::vector<VoceSpazio>& tutte) {
    // The amount in the head and the rows below come from this one filtered list, so they cover
    // the same items.
    const auto escluse = vociEscluse(tutte);
    auto* w = new QWidget;
    w->setObjectName("Tenute fuori");
    auto* l = colonna(w);
    // This key shares the page's set of open blocks with the group keys, so no group may use
    // "escluse" as its `chiave`, or the two would open and close together.
    const bool aperta = pagina.aperti().contains("escluse");
    auto* testa = new Premibile([&pagina] { pagina.inverti(pagina.apertiModificabili(), "escluse"); }, w);
    testa->setObjectName("apriEscluse");
    segnaEspandibile(testa, [aperta] { return aperta; });
    auto* tl = riga(testa, 12);
    tl->addWidget(
        titoloConFrase("Tenute fuori", "In uso o toccate negli ultimi 7 giorni: non le propongo.", testa), 1);
    tl->addWidget(testo(q(testoByte(sommaByteVoci(escluse))), "Bold", 16, tintaGrigio, false, testa));
    tl->addWidget(new Freccia(aperta, 14, testa));
    l->addWidget(testa);
    if (aperta) {
        l->addSpacing(8);
        // The same rows as in the groups: being excluded, they get a small grey dot and cannot be
        // chosen, but their details still open.
        for (const VoceSpazio& v : escluse) l->addWidget(rigaVoce(pagina, v));
    }
    return bloccoSpazio(w);
}

QWidget* scatolaNote(const std::vector<std::string>& avvisi) {
    auto* w = new QWidget;
    w->setObjectName("Da sapere");
    auto* l = colonna(w);
    l->addWidget(testo("Da sapere", "Bold", 17, tintaInchiostro, false, w));
    l->addSpacing(6);
    for (const auto& a : avvisi) {
        auto* r = new QWidget(w);
        auto* rl = riga(r, 8);
        rl->setContentsMargins(0, 2, 0, 2);
        rl->addWidget(new Bollino(5, tintaGrigio, 0.45, 0, r), 0, Qt::AlignTop);
        // The tint is a function of the inks rather than a fixed colour, and it scales the ink's
        // own alpha: 1.0 becomes 0.8.
        rl->addWidget(testo(q(a), "Medium", 12.5, [](const Inchiostri& k) {
            Colore c = k.inchiostro;
            c.a *= 0.8;
            return c;
        }, true, r), 1);
        l->addWidget(r);
    }
    return bloccoSpazio(w);
}

}  // namespace

bool nominaAppAperta(const VoceSpazio& v, const std::set<std::string>& appAperte) {
    // The order matters: `v.app` is dereferenced after it is known to hold a name. The set must
    // contain lowercase names, since "Mail" is looked up as "mail".
    return v.appChiusa && v.app && appAperte.contains(minuscolo(*v.app));
}

// Builds the whole choice phase from the current analysis and choices, top to bottom: map button,
// app data, sections, excluded items, notes. Without an analysis just the "niente" caption is
// left, so each use of `a` must stay behind a check.
QWidget* vistaScelta(SpazioPieno& pagina) {
    const MotoreControlli& m = pagina.controlli().motore();
    auto* w = new QWidget;
    w->setObjectName("scelta");
    // Where the choice's figures answer to: the bar's «Hai scelto» and the page's headline.
    segnaElenco(w, listaConsigliati);
    segnaElenco(w, listaSceltiSpazio);
    auto* l = colonna(w, 14);
    l->setContentsMargins(0, 0, 0, 16);
    const auto& a = m.spazio().analisi();
    if (a) {
        // The way into the disk map, built from this analysis's measures.
        auto* mappa = new TastoDiscreto(QString::fromUtf8("Apri la mappa ›"), w);
        mappa->setObjectName("Apri la mappa");
        // The button is also the connection's context object, so the connection ends with it.
        QObject::connect(mappa, &QAbstractButton::clicked, mappa, [&c = pagina.controlli()] { apriMappa(c); });
        l->addWidget(mappa, 0, Qt::AlignRight);
    }
    if (a && !a->datiApp.empty()) l->addWidget(scatolaDatiApp(a->datiApp));
    // Covers both a missing analysis and one with no items. Excluded items count as items, so an
    // analysis holding just those shows their box and not this caption.
    if (!a || a->voci.empty()) {
        auto* d = new Didascalia("Niente da togliere: il disco è già velto.", 2, std::nullopt, w);
        d->setObjectName("niente");
        l->addWidget(d);
    }
    if (a) {
        // What each section has chosen adds up, as printed, to the figure of «Togli».
        std::vector<const SezioneSpazio*> mostrate;
        std::vector<std::int64_t> scelte;
        const auto& tutteScelte = m.spazio().scelteSpazio();
        for (const SezioneSpazio& s : sezioniSpazio()) {
            const auto gruppi = gruppiDelGrado(a->voci, s.grado);
            // Skipping before either push keeps `mostrate` and `scelte` the same length, so index
            // i means the same section in both and in `cifre`.
            if (gruppi.empty()) continue;
            std::vector<VoceSpazio> voci;
            for (const auto& g : gruppi) voci.insert(voci.end(), g.voci.begin(), g.voci.end());
            // The pointer is used after the loop has ended, so `sezioniSpazio()` must return a
            // list that outlives it, not a temporary.
            mostrate.push_back(&s);
            scelte.push_back(sommaByteVoci(vociScelte(voci, tutteScelte)));
        }
        // The total comes from the engine's own list of chosen items, the parts from the sections.
        // They match as long as each chosen item falls in exactly one section shown; an item
        // outside them would be counted in the total alone.
        const auto cifre = testiDelleParti(sommaByteVoci(m.spazio().vociScelteSpazio()), scelte);
        for (std::size_t i = 0; i < mostrate.size(); ++i) l->addWidget(sezione(pagina, *mostrate[i], a->voci, cifre[i]));
        if (!vociEscluse(a->voci).empty()) l->addWidget(scatolaEscluse(pagina, a->voci));
        if (!a->avvisi.empty()) l->addWidget(scatolaNote(a->avvisi));
    }
    // Takes up the spare height, so a short page keeps its boxes at the top instead of spreading
    // them out.
    l->addStretch(1);
    return w;
}

}  // namespace velto
