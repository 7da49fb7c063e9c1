// The gallery's second half: the kit's text, number and button views, the
// round buttons, the shared views, the brand mark and the welcome frames.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "interfaccia/Marchio/BenvenutoComposto.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Marchio/FirmaCorva.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/FondoPannello.h"
#include "interfaccia/Puntini/Galleria.h"
#include "interfaccia/Puntini/Modale.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Marchio/TempiBenvenuto.h"

namespace velto::prova {

namespace {

// Stacks the views at the left edge, each at its own width, since an alignment keeps the layout
// from stretching them. The children come without a parent and belong to the returned widget from
// here on.
QWidget* colonna(std::vector<QWidget*> figli, int spazio = 10) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    for (QWidget* f : figli) l->addWidget(f, 0, Qt::AlignLeft);
    return w;
}

// The horizontal counterpart of colonna, centred on the row's height. The result is a plain
// widget, so rows can be nested in a column, as the figures and the round buttons do.
QWidget* fila(std::vector<QWidget*> figli, int spazio = 12) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    for (QWidget* f : figli) l->addWidget(f, 0, Qt::AlignVCenter);
    return w;
}

// Sets the hover state by hand, since no pointer moves over a view drawn offscreen. It returns the
// same pointer with its own type, so calls can be nested inside a list of children.
template <class T>
T* sopra(T* t) {
    t->impostaSopra(true);
    return t;
}

// Works like sopra and can wrap it: spento(sopra(...)) gives a button that is both hovered and
// disabled, which shows how the two states combine.
template <class T>
T* spento(T* t) {
    t->setEnabled(false);
    return t;
}

// The braces fill the fields by position, so the order here must follow the order of the struct.
// The third field stays empty and the last one false for every button of the gallery.
OpzioniTastoPunti opzioni(bool pieno, std::optional<QColor> colore, bool tintaSoloSopra, bool lavora) {
    return {pieno, colore, std::nullopt, tintaSoloSopra, lavora, false};
}

TastoPunti* tasto(const QString& t, OpzioniTastoPunti o) {
    auto* b = new TastoPunti(t, o);
    // One width for all, equal to the 170 given to the TastoAzione buttons, so the two columns of
    // the grid line up whatever the length of the label.
    b->setFixedWidth(170);
    return b;
}

// The mark frozen at a moment of a history.
Marchio* marchioA(double lato, std::vector<TappaMarchio> storia, double t, std::optional<double> saluto = {}) {
    auto* m = new Marchio(lato);
    // The history is taken by value and moved on. The time is then set explicitly, so the frame
    // depends on the arguments and not on when the picture is taken.
    m->impostaStoria(std::move(storia));
    m->impostaTempo(t);
    // Without the last argument this passes an empty optional, so the call is the same for marks
    // with and without a greeting.
    m->impostaSaluto(saluto);
    return m;
}

// A frame of the welcome over a plain window of 1200 × 820 points.
class FotogrammaBenvenuto final : public QWidget {
public:
    // The moment is fixed at construction and the widget holds no clock, so a repaint gives the
    // same frame again.
    explicit FotogrammaBenvenuto(double t) : t_(t) { setFixedSize(1200, 820); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Schema s = schemaDi(this);
        const Inchiostri k = Inchiostri::per(s);
        QPainter p(this);
        // A stand-in for the window's content, so the cover shows where it lies.
        p.fillRect(rect(), qColore(mescolaColori(k.inchiostro, k.fondo, 0.06)));
        // The panel starts at x 294 and is 898 wide, so it ends at 1192; from y 8 it is 804 high
        // and ends at 812. That leaves 8 points free at the top, right and bottom.
        p.fillRect(QRectF(294, 8, 1200 - 302, 820 - 16), qColore(k.fondo));
        // The frame must be painted after the content, because it has to cover it, and before the
        // welcome, which lies on top of both. Its opening is worked out from the same moment t_.
        disegnaCorniceBenvenuto(p, size(), aperturaCornice(t_), qColore(k.fondo));
        // From 5.67 on just the frame is drawn over the content. Of the moments in the list, 5.45
        // still has the composed welcome and 5.8 no longer does.
        if (t_ < 5.67) disegnaBenvenutoComposto(p, rect(), t_, s, false);
    }

private:
    double t_;
};

}  // namespace

// Each entry has the same form as in vociGalleria, which moves these to the end of its own list,
// so names must be unique across both. The factories are not told the scheme: colours given to a
// constructor are taken from the light one, while views that look up their inks when painting
// follow the scheme of the root.
std::vector<VoceGalleria> vociGalleriaKit() {
    std::vector<VoceGalleria> v;
    v.push_back({"testi", [] {
                     // The text is longer than 260 points allow on one line, so the limit of 1 is
                     // put to the test.
                     auto* lunga = new Didascalia(
                         QStringLiteral("Una didascalia lunga che non sta su una riga sola e viene tagliata"), 1);
                     lunga->setFixedWidth(260);
                     auto* tre = new Didascalia(
                         QStringLiteral("Una didascalia di tre righe al massimo: va a capo quando serve e "
                                        "mostra tutte le sue parole fino alla terza riga, poi si ferma."),
                         3);
                     tre->setFixedWidth(260);
                     // The entry's width is 0, so fotografa won't work out a height for it. The
                     // caption's height for 260 points is therefore fixed here, after the width
                     // and before it goes into the column.
                     tre->setFixedHeight(tre->heightForWidth(260));
                     auto* filo = new Filo;
                     filo->setFixedWidth(260);
                     return colonna({new Etichetta(QStringLiteral("Spazio libero")),
                                     new Etichetta(QStringLiteral("in verde"), qColore(Inchiostri::per(Schema::chiaro).verde)),
                                     lunga, tre, filo});
                 },
                 0});
    v.push_back({"cifre", [] {
                     // The narrow 150 points push number and unit to wrap. As with the long
                     // caption, the height must be asked for after the width is set.
                     auto* aCapo = new Cifra(QStringLiteral("128"), QStringLiteral("GB liberi su 500"), 40, nullptr, true);
                     aCapo->setFixedWidth(150);
                     aCapo->setFixedHeight(aCapo->heightForWidth(150));
                     auto* conta = new CifraCheConta(1'500'000'000, 34);
                     // The value changes before the view is ever shown, from 1.5 billion to half
                     // of that, and the entry asks for no settling time.
                     conta->impostaValore(750'000'000);
                     return colonna({fila({new Cifra(QStringLiteral("111"), QStringLiteral("GB"), 40),
                                           new Cifra(QStringLiteral("888"), QStringLiteral("GB"), 40),
                                           new Cifra(QStringLiteral("42"), {}, 40),
                                           new Cifra(QStringLiteral("7"), QStringLiteral("app"), 20)}),
                                     aCapo, new CifraContata(12'345'678, QStringLiteral(" liberati"), 28),
                                     new CifraContata(0, {}, 28), conta});
                 }});
    v.push_back({"tasti-punti", [] {
                     const QColor verde = qColore(Inchiostri::per(Schema::chiaro).verde);
                     // This button and the next get the same labels, colour and width, and both
                     // are set to work. The sole difference is the hover state on the second, so
                     // the two pictures show what the pointer changes during work.
                     auto* azione = new TastoAzione(QStringLiteral("Pulisci"), QStringLiteral("Pulisco…"),
                                                    QStringLiteral("Fermati"), verde, 170);
                     azione->impostaLavoro(true);
                     auto* fermati = new TastoAzione(QStringLiteral("Pulisci"), QStringLiteral("Pulisco…"),
                                                     QStringLiteral("Fermati"), verde, 170);
                     fermati->impostaLavoro(true);
                     fermati->impostaSopra(true);
                     auto* griglia = new QWidget;
                     auto* g = new QGridLayout(griglia);
                     g->setContentsMargins(0, 0, 0, 0);
                     g->setSpacing(10);
                     // The order matters: the list is laid out in pairs, so neighbours end up side
                     // by side, such as the resting button and the hovered one, or the two action
                     // buttons in the last row.
                     const std::vector<QWidget*> tasti{
                         tasto(QStringLiteral("A riposo"), opzioni(false, {}, false, false)),
                         sopra(tasto(QStringLiteral("Sotto il puntatore"), opzioni(false, {}, false, false))),
                         tasto(QStringLiteral("Pieno"), opzioni(true, {}, false, false)),
                         spento(sopra(tasto(QStringLiteral("Spento"), opzioni(true, {}, false, false)))),
                         tasto(QStringLiteral("Tinta"), opzioni(false, verde, false, false)),
                         tasto(QStringLiteral("Al lavoro"), opzioni(false, verde, false, true)),
                         tasto(QStringLiteral("Solo sopra"), opzioni(false, verde, true, false)),
                         sopra(tasto(QStringLiteral("Solo sopra, sopra"), opzioni(false, verde, true, false))),
                         new TastoDiscreto(QStringLiteral("Discreto")),
                         sopra(new TastoDiscreto(QStringLiteral("Discreto sopra"))),
                         azione,
                         fermati};
                     // Fills two columns row by row: item 5, the one at work, goes to row 2 and
                     // column 1, and the twelve items take six rows.
                     for (std::size_t i = 0; i < tasti.size(); ++i) g->addWidget(tasti[i], int(i / 2), int(i % 2));
                     return griglia;
                 }});
    v.push_back({"tasti-grandi", [] {
                     // Three cases in one column: no colour at rest, a colour under the pointer,
                     // and disabled.
                     return colonna({new TastoGrande(QStringLiteral("Sì, togli per sempre"), std::nullopt, 260),
                                     sopra(new TastoGrande(QStringLiteral("Libera spazio"),
                                                           qColore(Inchiostri::per(Schema::chiaro).verde), 260)),
                                     spento(new TastoGrande(QStringLiteral("Spento"), std::nullopt, 260))});
                 }});
    v.push_back({"tasti-tondi", [] {
                     std::vector<QWidget*> esci;
                     // Taking the icons from the shared list means a new one shows up here by
                     // itself. The extra button after the loop repeats the open icon with its
                     // second argument set to true.
                     for (IconaEsci i : tutteLeIconeEsci) esci.push_back(new TastoEsci(i));
                     esci.push_back(new TastoEsci(IconaEsci::aperta, true));
                     return colonna({fila({new TastoAspetto, sopra(new TastoAspetto), new TastoSuoni,
                                           sopra(new TastoSuoni)}),
                                     fila(esci)});
                 }});
    v.push_back({"forme-uscita", [] {
                     // A class local to the lambda is enough, because it just overrides paintEvent
                     // and declares no signals or slots of its own.
                     class Forme final : public QWidget {
                     public:
                         // Four cells of 44 points, 32 of shape and 12 of gap. A fifth shape would
                         // start at x 176, right at the edge, and would not be seen, so the number
                         // must grow with the list.
                         Forme() { setFixedSize(4 * 44, 32); }

                     protected:
                         void paintEvent(QPaintEvent*) override {
                             QPainter p(this);
                             int x = 0;
                             for (IconaEsci i : tutteLeIconeEsci) {
                                 // The skip comes before x moves on, so the icon left out leaves
                                 // no hole in the row.
                                 if (i == IconaEsci::oggi) continue;
                                 disegnaFormaUscita(p, QRectF(x, 0, 32, 32), i, qColore(inchiostriDi(this).inchiostro));
                                 x += 44;
                             }
                         }
                     };
                     return new Forme;
                 }});
    v.push_back({"scelta-schede", [] {
                     // The 1 matches both the id and the position of the middle tab, Memoria, so
                     // the picture has a tab on each side of it.
                     return colonna({new SceltaSchede({{0, QStringLiteral("Disco")}, {1, QStringLiteral("Memoria")},
                                                       {2, QStringLiteral("Rete")}},
                                                      1)});
                 }});
    v.push_back({"righe-pallino", [] {
                     // The callbacks are empty since nothing is clicked while a picture is taken.
                     // The second row also passes the optional arguments at the end, and the third
                     // is disabled, so the three cover different forms of the same view.
                     auto* a = new RigaPallino(true, QStringLiteral("Ogni giorno"), QStringLiteral("9:00"), [] {});
                     auto* b = new RigaPallino(false, QStringLiteral("Ogni settimana"), QStringLiteral("lunedì"), [] {},
                                               std::nullopt, 80.0, [] {});
                     auto* c = spento(new RigaPallino(true, QStringLiteral("Spenta"), QStringLiteral("12"), [] {}));
                     for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
                         w->setFixedWidth(380);
                     return colonna({a, b, c}, 4);
                 }});
    v.push_back({"icone-voce", [] {
                     std::vector<QWidget*> icone;
                     // The comparison is true for the general voice alone, so one icon in the row
                     // differs from the others in that flag.
                     for (VoceIndice voce : tutteLeVoci)
                         icone.push_back(new IconaVoce(voce, voce == VoceIndice::generale, 20));
                     return fila(icone, 8);
                 }});
    v.push_back({"file-puntini", [] {
                     const Colore verde = Inchiostri::per(Schema::chiaro).verde;
                     // The second value, 1.5, is above one on purpose to cover an input past the
                     // full range; the other two are fractions. The third row also changes the
                     // number of dots, their size and the colour.
                     return colonna({new FilaPuntini(0.34, 5, 8, verde), new FilaPuntini(1.5, 5, 8, verde),
                                     new FilaPuntini(0.55, 10, 6, Inchiostri::per(Schema::chiaro).segnale)});
                 }});
    v.push_back({"pannelli-al-lavoro", [] {
                     // The text view appears twice, with two lines and with an empty list, to
                     // cover both cases. In the first, the second line begins with the same word
                     // that is passed as the last argument.
                     auto* w = colonna({intestazioneAlLavoro(QStringLiteral("Alleggerisco…")),
                                        testoNienteDaFare({QStringLiteral("Cache di Firefox svuotata"),
                                                           QStringLiteral("SALTATO: Chrome è aperto")},
                                                          QStringLiteral("SALTATO")),
                                        testoNienteDaFare({}, QStringLiteral("SALTATO"))});
                     w->setFixedWidth(360);
                     return w;
                 }});
    v.push_back({"fondo-pannello", [] {
                     auto* f = new FondoPannello([] {}, IconaEsci::cornice, false);
                     f->setFixedWidth(360);
                     return f;
                 }});
    v.push_back({"modale", [] {
                     // The content is built and given its width first, then wrapped; the widget
                     // returned by vestiDaModale is the one that gets photographed, so the width
                     // of 320 belongs to the inside.
                     auto* dentro = colonna({new Etichetta(QStringLiteral("Servizi")),
                                             new Didascalia(QStringLiteral("Un modale in una scheda sospesa."), 1),
                                             fila({new TastoPunti(QStringLiteral("Annulla"),
                                                                  opzioni(false, {}, false, false)),
                                                   new TastoPunti(QStringLiteral("Sì, sposta"),
                                                                  opzioni(true, {}, false, false))})});
                     dentro->setFixedWidth(320);
                     return vestiDaModale(dentro, false);
                 }});
    v.push_back({"marchio", [] {
                     const auto verde = UmoreMarchio::lavora(TintaMarchio::verde);
                     const auto blu = UmoreMarchio::lavora(TintaMarchio::blu);
                     // The rest stage starts a million units before zero, so at the moments drawn
                     // here it has been going on for long and shows no trace of its start.
                     const TappaMarchio fermo{UmoreMarchio::fermo(), -1e6};
                     // The stages are listed in order of time, and each mark is frozen at its last
                     // number. With blue work from 0 and its end from 5, the moments 5.5 and 7
                     // fall 0.5 and 2 after the change. The last mark stays at rest and adds a
                     // greeting of 0.55.
                     return fila({marchioA(54, {fermo}, 0), marchioA(54, {fermo, {verde, 0}}, 0.3),
                                  marchioA(54, {fermo, {verde, 0}}, 1.3),
                                  marchioA(54, {fermo, {blu, 0}, {UmoreMarchio::fatto(TintaMarchio::blu), 5}}, 5.5),
                                  marchioA(54, {fermo, {blu, 0}, {UmoreMarchio::fatto(TintaMarchio::blu), 5}}, 7),
                                  marchioA(54, {fermo, {UmoreMarchio::fatto(TintaMarchio::arancio), 0}}, 1),
                                  marchioA(54, {fermo}, 1, 0.55)},
                                 18);
                 }});
    v.push_back({"firma", [] { return new FirmaCorva; }});
    // Two decimals keep the names regular and distinct: 0.3 becomes benvenuto-0.30 and 5.8 becomes
    // benvenuto-5.80. Two moments that round to the same hundredth would share a name and
    // overwrite each other's file. Each lambda copies its t, as the loop variable is gone when it
    // runs.
    for (double t : {0.3, 1.25, 2.0, 3.0, 3.3, 3.9, 4.5, 5.45, 5.8})
        v.push_back({QStringLiteral("benvenuto-%1").arg(t, 0, 'f', 2), [t] { return new FotogrammaBenvenuto(t); }});
    return v;
}

}  // namespace velto::prova
