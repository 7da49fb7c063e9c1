// The leftovers step: one block per app with its leftovers grouped by
// category, personal data and doubtful finds apart, and the total on top.
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/DisinstallaVista/IconaAppVista.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/DisinstallaVista/Segni.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using namespace Disinstalla;

// The height passed to scorrevole for the list of blocks in schermoResti, which also gives the
// list the layout's spare room with a stretch of 1.
constexpr int altezzaElencoDaSolo = 380;
// One indent for three places: an open block's contents, the note about an app already in the
// Trash, and the rows of an unfolded group. The rows of an unfolded group sit inside the contents,
// so they end up two steps in.
constexpr int rientro = 30;

// The single passage from the engine's std::string to Qt text. It converts and nothing else; names
// and paths of apps and leftovers go through nomeDistintoQt where they are shown.
QString q(const std::string& s) { return testoQt(s); }

// The home folder as text, read anew at each call. It is handed to the functions that shorten a
// path or write a group's subtitle.
std::string casa() { return luoghi().casa.string(); }

// A text that takes the room it is given and cuts itself in the middle when it has less.
class TestoTagliato final : public QLabel {
public:
    // The whole text is kept in intero_, because the label's own text is replaced by a cut copy at
    // each resize. The 40 point minimum lets a layout squeeze a long path, and the plain format
    // keeps a name holding "<" from being read as markup.
    TestoTagliato(const QString& testo, const QFont& f, const QColor& c) : intero_(testo) {
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, c);
        setPalette(pal);
        setTextFormat(Qt::PlainText);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setText(intero_);
        // The label shows what fits; a screen reader reads it whole.
        setAccessibleName(intero_);
    }

protected:
    // Each cut starts again from intero_, never from the text shown, so a label that grows gets
    // back the letters it had lost.
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        setText(testoCheCi(this, intero_, QFontMetricsF(font()), width(), Qt::ElideMiddle));
    }
    // The width asked for comes from the whole text, with 2 points to spare. Taken from the text
    // shown it would shrink with each cut, and the label would have no reason to widen again. Only
    // the height is left to QLabel.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(intero_) + 2, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {40, QLabel::sizeHint().height()}; }

private:
    QString intero_;
};

// What the apps' blocks have chosen, counted by the total over them.
const QString listaDaTogliere = QStringLiteral("scelto delle app");

// The dot of a row that chooses `cosa`.
QWidget* punto(StatoGruppo stato, const QString& cosa, std::function<void()> azione) {
    // The action lives in the clickable area, and the dot inside it passes its own press on
    // through premi(), so both routes run the same code. The dot is a child of c, so the pointer
    // it captures stays valid as long as the dot exists.
    auto* c = new Cliccabile(std::move(azione));
    c->setFixedSize(static_cast<int>(latoAreaPallino), static_cast<int>(latoAreaPallino));
    Pallino* spunta = pallino(statoPallino(stato));
    spunta->setParent(c);
    spunta->sceglie(cosa, [c] { c->premi(); });
    return c;
}

}  // namespace

// Builds the step from the current choice: total first, then one block per app found. The folded
// state and both chosen sets are read from p_.scelta() while building, and the handlers in the
// rows write back to it through its setters.
QWidget* ModaleDisinstalla::schermoResti() {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    const std::int64_t totale = totaleScelto(p_.scelta().trovate(), p_.scelta().togliApp(), p_.scelta().resti());
    // This has to run before any block is built: etichettaResto reads its figures from
    // cifreScelte_, which this call fills. Done later, the rows would print the figures of an
    // earlier choice.
    arrotondaScelti(totale);
    const std::string testoTotale = testoByte(totale);
    // The text is split only for display, number large and unit in the caption; segnaTitolo below
    // gets the unsplit text.
    const auto [numero, unita] = separaNumeroEUnita(testoTotale);
    auto* cifra = new Cifra(q(numero), q(unita + " da togliere"), 26);
    cifra->setObjectName(QStringLiteral("totale"));
    // The total is what the apps listed under it have chosen.
    segnaTitolo(cifra, ContoDelTitolo{listaDaTogliere, totale, true, false, q(testoTotale)});
    l->addWidget(cifra);
    QVBoxLayout* lb = nullptr;
    QWidget* blocchi = colonna(8, &lb);
    segnaElenco(blocchi, listaDaTogliere);
    // A folded block is marked with its app's chosen bytes as one row. An open one is left
    // unmarked here because segnaSotto marks its inner rows, and marking both would count the same
    // bytes twice.
    for (const auto& d : p_.scelta().trovate()) {
        QWidget* b = bloccoApp(d);
        // An open block's rows stand under the total themselves.
        if (!p_.scelta().tendine().contains(d.app.percorso))
            segnaRiga(b, listaDaTogliere, totaleScelto({d}, p_.scelta().togliApp(), p_.scelta().resti()));
        lb->addWidget(b);
    }
    // Keeps the blocks packed at the top when they are shorter than the list.
    lb->addStretch(1);
    l->addWidget(scorrevole(blocchi, altezzaElencoDaSolo, true), 1);
    l->addWidget(new Didascalia(QStringLiteral("Già scelti: l'app, cache, registri e preferenze. I dati tuoi e quelli da "
                                               "controllare li scegli tu."),
                                1, tintePer(schemaDi(this)).grigio));
    return w;
}

// Splits the total into the parts that make it up and stores the text of each part a row will
// print. The parts have to follow the same rows that contenutoApp builds, and together they cover
// the whole total. A part with an empty key still takes its share of the rounding but leaves no
// text behind, since no row prints that amount.
void ModaleDisinstalla::arrotondaScelti(std::int64_t totale) {
    const auto& togliApp = p_.scelta().togliApp();
    const auto& resti = p_.scelta().resti();
    std::vector<std::string> chiavi;
    std::vector<std::int64_t> parti;
    // Adds to both vectors at once, so that index i means the same part in chiavi, in parti and
    // later in cifre.
    const auto parte = [&](std::string chiave, std::int64_t byte) {
        chiavi.push_back(std::move(chiave));
        parti.push_back(byte);
    };
    for (const auto& d : p_.scelta().trovate()) {
        if (!p_.scelta().tendine().contains(d.app.percorso)) {
            parte({}, totaleScelto({d}, togliApp, resti));   // not printed: its share of the total only
            continue;
        }
        // An app already in the Trash has a note instead of a row in contenutoApp, so if it is in
        // the chosen set its bytes count without a key.
        if (togliApp.contains(d.app.percorso)) parte(giaNelCestino(d.app) ? std::string() : d.app.percorso, d.app.byte);
        const auto tipi = dividiResti(d.resti);
        // Normal and personal leftovers are both shown as category groups, so they share this
        // loop; the doubtful ones have a row each and are handled after it.
        for (const auto* elenco : {&tipi.normali, &tipi.personali})
            for (const auto& g : gruppiPerCategoria(*elenco)) {
                std::int64_t scelti = 0;
                for (const auto& r : g.resti)
                    if (resti.contains(r.percorso)) scelti += r.byte;
                // A group's row prints the size of the whole group, so the rounded part fits it
                // only when everything in it is chosen. With 100 MB ticked out of 300 MB the part
                // is 100 MB and its key stays empty: the row goes on printing 300 MB from
                // testoByte.
                parte(scelti == g.byte ? d.app.percorso + "|" + g.categoria : std::string(), scelti);
            }
        for (const auto& r : tipi.daControllare)
            if (resti.contains(r.percorso)) parte(r.percorso, r.byte);
    }
    // The texts are worked out together, against the total, and not one by one, so all the parts
    // must be collected before this call.
    const auto cifre = testiDelleParti(totale, parti);
    // Emptied first, so a row that is no longer fully chosen falls back to its plain size.
    cifreScelte_.clear();
    for (std::size_t i = 0; i < chiavi.size(); ++i)
        if (!chiavi[i].empty()) cifreScelte_[chiavi[i]] = cifre[i];
}

// Marks a row as part of the total with the bytes chosen in it, which may be fewer than the bytes
// it prints. The printed figure is tied to the row only when the two are equal and arrotondaScelti
// left a text for the key. A row with nothing chosen gets no mark at all.
void ModaleDisinstalla::segnaSotto(QWidget* riga, const std::string& chiave, std::int64_t byte, std::int64_t scelti) {
    if (scelti <= 0) return;
    segnaRiga(riga, listaDaTogliere, scelti);
    if (const auto c = cifreScelte_.find(chiave); c != cifreScelte_.end() && scelti == byte) segnaCifraRiga(riga, q(c->second));
}

// One app's block: a dot that chooses, a header that folds and unfolds, and the contents when
// open. The app's path in tendine means open, and the same path names the widgets, so each block
// can be told from the others.
QWidget* ModaleDisinstalla::bloccoApp(const Disinstallazione& d) {
    const Tinte t = tintePer(schemaDi(this));
    const auto& a = d.app;
    const bool aperta = p_.scelta().tendine().contains(a.percorso);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(2, &l);
    w->setObjectName(q("blocco:" + a.percorso));
    l->setContentsMargins(8, 6, 8, 6);
    auto* riga = new QWidget;
    auto* lr = linea(riga, 8);
    // The handler owns a copy of d, because the reference passed in need not outlive this call.
    // cliccaPuntoApp works on copies of both sets, app and leftovers, and each is then handed back
    // whole through its setter.
    lr->addWidget(punto(statoDellApp(d, p_.scelta().togliApp(), p_.scelta().resti()), nomeDistintoQt(a.nome), [this, d] {
        auto app = p_.scelta().togliApp();
        auto resti = p_.scelta().resti();
        cliccaPuntoApp(d, app, resti);
        p_.scelta().impostaTogliApp(std::move(app));
        p_.scelta().impostaResti(std::move(resti));
    }));
    // The open state is captured as it was when the block was built, and a click writes the
    // opposite. The header therefore relies on the block being built again after tendine changes.
    auto* testa = new Cliccabile([this, percorso = a.percorso, aperta] {
        auto tendine = p_.scelta().tendine();
        if (aperta) tendine.erase(percorso);
        else tendine.insert(percorso);
        // The inner lambda holds the local tendine by reference, so it is valid only while this
        // handler is still running.
        animaConMolla([&] { p_.scelta().impostaTendine(std::move(tendine)); });
    });
    testa->setObjectName(q("testa:" + a.percorso));
    segnaEspandibile(testa, [aperta] { return aperta; });
    auto* lt = linea(testa, 10);
    lt->addWidget(new IconaAppVista(a, limitiDisinstalla::latoIconaRestiPunti), 0, Qt::AlignVCenter);
    QVBoxLayout* ln = nullptr;
    QWidget* nomi = colonna(1, &ln);
    ln->addWidget(new TestoTagliato(nomeDistintoQt(a.nome), carattere(QStringLiteral("Semi"), 15), t.inchiostro));
    ln->addWidget(testoPagina(q("l'app e " + contaResti(d.resti.size())), QStringLiteral("Medium"), 11.5, t.grigio, false));
    lt->addWidget(nomi, 1);
    lt->addSpacing(8);
    // The header prints the size of everything found for the app, chosen or not; the chosen share
    // goes only into the mark set by schermoResti.
    lt->addWidget(testoPagina(q(testoByte(d.byteTotali())), QStringLiteral("Semi"), 13.5, t.inchiostro, false), 0,
                  Qt::AlignVCenter);
    lt->addWidget(new FrecciaVista(aperta, 9), 0, Qt::AlignVCenter);
    lr->addWidget(testa, 1);
    l->addWidget(riga);
    if (aperta) {
        QWidget* dentro = contenutoApp(d);
        // Replaces the margins of the contents' own layout, so the whole column moves in under the
        // app's name.
        dentro->layout()->setContentsMargins(rientro, 0, 0, 0);
        l->addWidget(dentro);
    }
    return w;
}

// The rows of an open block, in order: the app itself, the normal groups, the personal groups and
// the doubtful finds one by one. The last two sections get a heading only when they have something
// to show. Any change to which rows appear here needs the same change in arrotondaScelti.
QWidget* ModaleDisinstalla::contenutoApp(const Disinstallazione& d) {
    const Tinte t = tintePer(schemaDi(this));
    const auto& a = d.app;
    const auto tipi = dividiResti(d.resti);
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    if (giaNelCestino(a)) {
        auto* nota = testoPagina(QStringLiteral("L'app è già nel Cestino: qui ci sono i resti che ha lasciato."),
                                 QStringLiteral("Medium"), 12.5, t.grigio);
        nota->setContentsMargins(rientro, 4, 0, 4);
        l->addWidget(nota);
    } else {
        auto* riga = new QWidget;
        auto* lr = linea(riga, 8);
        // One handler for the dot and the label, so a click anywhere on the app's row flips the
        // choice. It reads the set at the time of the click, not the one seen while building.
        auto inverti = [this, percorso = a.percorso] { p_.scelta().impostaTogliApp(SceltaResti::inverti(p_.scelta().togliApp(), percorso)); };
        lr->addWidget(punto(p_.scelta().togliApp().contains(a.percorso) ? StatoGruppo::pieno : StatoGruppo::vuoto,
                            QStringLiteral("L'app"), inverti));
        auto* etichetta = new Cliccabile(inverti);
        linea(etichetta, 0)->addWidget(etichettaResto(QStringLiteral("L'app"), false, {},
                                                        nomeDistintoQt(accorciaPercorso(a.percorso, casa())), a.byte,
                                                        std::nullopt, a.percorso));
        lr->addWidget(etichetta, 1);
        // An app that is not chosen passes 0, which segnaSotto takes as no mark.
        segnaSotto(riga, a.percorso, a.byte, p_.scelta().togliApp().contains(a.percorso) ? a.byte : 0);
        l->addWidget(riga);
    }
    for (const auto& g : gruppiPerCategoria(tipi.normali)) l->addWidget(gruppoResti(d, g));
    if (!tipi.personali.empty()) {
        l->addWidget(titoloSezione(QStringLiteral("Dati tuoi, non scelti"),
                                   QStringLiteral("Account, chat, documenti e impostazioni salvati dentro l'app. Se "
                                                  "reinstalli l'app li ritrovi. Se li scegli vanno nel Cestino.")));
        for (const auto& g : gruppiPerCategoria(tipi.personali)) l->addWidget(gruppoResti(d, g));
    }
    if (!tipi.daControllare.empty()) {
        l->addWidget(titoloSezione(QStringLiteral("Da controllare, non scelti"),
                                   QStringLiteral("Hanno lo stesso nome dell'app ma non il suo identificativo, oppure li "
                                                  "usa anche un'altra app.")));
        // Doubtful finds are not gathered by category: each has its own dot, its own note and its
        // own mark under the total.
        for (const auto& r : tipi.daControllare) l->addWidget(rigaResto(r, true));
    }
    return w;
}

// A category's row, with its leftovers below when unfolded. Here the dot chooses and the label
// unfolds, unlike the app's row and the single leftovers, where both choose.
QWidget* ModaleDisinstalla::gruppoResti(const Disinstallazione& d, const GruppoResti& g) {
    // The same key serves tendine and cifreScelte_, so it must be put together exactly as in
    // arrotondaScelti. The category after the bar keeps it apart from the plain path that stands
    // for the app's own block in the same set.
    const std::string chiave = d.app.percorso + "|" + g.categoria;
    const bool aperto = p_.scelta().tendine().contains(chiave);
    // A group with a single leftover gets no arrow and no rows below, since its own row already
    // says it all.
    const bool piu = g.resti.size() >= 2;
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    auto* riga = new QWidget;
    auto* lr = linea(riga, 8);
    lr->addWidget(punto(statoGruppoResti(g, p_.scelta().resti()), q(titoloGruppoResti(g)), [this, g] {
        auto resti = p_.scelta().resti();
        cliccaGruppoResti(g, resti);
        p_.scelta().impostaResti(std::move(resti));
    }));
    const bool personale = std::any_of(g.resti.begin(), g.resti.end(), [](const Resto& r) { return r.personale; });
    auto* etichetta = new Cliccabile([this, chiave, aperto] {
        auto tendine = p_.scelta().tendine();
        if (aperto) tendine.erase(chiave);
        else tendine.insert(chiave);
        animaConMolla([&] { p_.scelta().impostaTendine(std::move(tendine)); });
    });
    if (piu) segnaEspandibile(etichetta, [aperto] { return aperto; });
    linea(etichetta, 0)->addWidget(etichettaResto(q(titoloGruppoResti(g)), personale, q(notaGruppoResti(g).value_or("")),
                                                  q(sottotitoloGruppoResti(g, aperto, casa())), g.byte,
                                                  piu ? std::optional<bool>(aperto) : std::nullopt, chiave));
    lr->addWidget(etichetta, 1);
    // Counts only the chosen leftovers. With two of 40 and 60 bytes and just the second ticked,
    // the row prints 100 but is marked with 60.
    std::int64_t scelti = 0;
    for (const auto& r : g.resti)
        if (p_.scelta().resti().contains(r.percorso)) scelti += r.byte;
    segnaSotto(riga, chiave, g.byte, scelti);
    l->addWidget(riga);
    if (piu && aperto)
        for (const auto& r : g.resti) l->addWidget(rigaResto(r, false));
    return w;
}

// A single leftover in one of two roles. Inside a group it is indented and takes no part in the
// total's marks; as a doubtful find it stands alone, is marked, and can carry the personal tag
// that a group would otherwise show on its own row.
QWidget* ModaleDisinstalla::rigaResto(const Resto& r, bool daControllare) {
    auto* riga = new QWidget;
    auto* lr = linea(riga, 8);
    if (!daControllare) lr->setContentsMargins(rientro, 0, 0, 0);
    auto inverti = [this, percorso = r.percorso] { p_.scelta().impostaResti(SceltaResti::inverti(p_.scelta().resti(), percorso)); };
    lr->addWidget(punto(p_.scelta().resti().contains(r.percorso) ? StatoGruppo::pieno : StatoGruppo::vuoto,
                        nomeDistintoQt(nomeDelResto(r.percorso)), inverti));
    QString nota;
    // Another app using the leftover is the stronger reason for doubt, so it takes precedence;
    // without one the note says it was found by name.
    if (daControllare) nota = r.usatoDa ? q("lo usa anche " + nomeSenzaEquivoci(*r.usatoDa)) : QStringLiteral("trovato per nome");
    else if (r.soloNome) nota = QStringLiteral("trovato per nome");
    auto* etichetta = new Cliccabile(inverti);
    // A leftover of an unfolded group prints its own figure: its group's row stands for it under the total.
    linea(etichetta, 0)->addWidget(etichettaResto(nomeDistintoQt(nomeDelResto(r.percorso)), daControllare && r.personale, nota,
                                                  nomeDistintoQt(accorciaPercorso(cartellaDelResto(r.percorso), casa())), r.byte,
                                                  std::nullopt, daControllare ? r.percorso : std::string()));
    lr->addWidget(etichetta, 1);
    // Marked only here: for a leftover in a group, gruppoResti has already put its bytes in the
    // group's mark.
    if (daControllare) segnaSotto(riga, r.percorso, r.byte, p_.scelta().resti().contains(r.percorso) ? r.byte : 0);
    return riga;
}

QWidget* ModaleDisinstalla::titoloSezione(const QString& titolo, const QString& spiegazione) {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(2, &l);
    l->setContentsMargins(0, 10, 0, 2);
    l->addWidget(testoPagina(titolo, QStringLiteral("Semi"), 13.5, t.inchiostro, false));
    l->addWidget(testoPagina(spiegazione, QStringLiteral("Medium"), 12, t.grigio));
    return w;
}

// The common label of app, group and leftover rows: title with its tags, optional subtitle, figure
// and optional arrow. An empty chiave asks for the plain size; an empty freccia means the row does
// not unfold, while its value says whether it is open.
QWidget* ModaleDisinstalla::etichettaResto(const QString& titolo, bool personale, const QString& nota,
                                           const QString& sottotitolo, std::int64_t byte, std::optional<bool> freccia,
                                           const std::string& chiave) {
    const Tinte t = tintePer(schemaDi(this));
    auto* w = new QWidget;
    auto* l = linea(w, 8);
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(1, &lt);
    auto* prima = new QWidget;
    auto* lp = linea(prima, 6);
    lp->addWidget(new TestoTagliato(titolo, carattere(QStringLiteral("Medium"), 13.5), t.inchiostro));
    if (personale) lp->addWidget(testoPagina(QStringLiteral("dati tuoi"), QStringLiteral("Semi"), 11, t.segnale, false));
    if (!nota.isEmpty()) lp->addWidget(testoPagina(nota, QStringLiteral("Semi"), 11, t.grigio, false));
    // Takes up the spare width, so the tags stay next to the title and not at the far end.
    lp->addStretch(1);
    lt->addWidget(prima);
    if (!sottotitolo.isEmpty())
        lt->addWidget(new TestoTagliato(sottotitolo, carattere(QStringLiteral("Medium"), 11.5), t.grigio));
    l->addWidget(testi, 1);
    l->addSpacing(8);
    // A ticked row prints its figure rounded with the others under the total.
    const auto scelta = chiave.empty() ? cifreScelte_.end() : cifreScelte_.find(chiave);
    // The stored text exists only for fully chosen rows; the rest print their own size rounded
    // alone.
    const std::string cifra = scelta != cifreScelte_.end() ? scelta->second : testoByte(byte);
    l->addWidget(testoPagina(q(cifra), QStringLiteral("Semi"), 12.5, t.grigio, false), 0, Qt::AlignVCenter);
    if (freccia) l->addWidget(new FrecciaVista(*freccia, 8), 0, Qt::AlignVCenter);
    return w;
}

}  // namespace velto
