/*
 * Draws the disk map as a trail of levels with one row of dots per item, and lets the person go
 * into a folder, step back or show an item in the file manager. A press changes the shared map
 * state; that state notifies an observer object, which turns the notice into a Qt signal, and the
 * view decides whether to redraw everything or just the note of the measurement in progress. The
 * page around it adds the title, the date of the figures and the ways back.
 */
#include "interfaccia/Spazio/PaginaMappa.h"

#include <QApplication>
#include <QShortcut>

#include <QBoxLayout>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <cmath>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

constexpr int puntiMassimi = 40;
constexpr double passoPunto = 8.5;
constexpr double diametroPunto = 6;
// The names' column: as wide as the level's longest name, between these two,
// so a name is cut only when it is really long and the bars stay aligned.
constexpr int larghezzaNomeMinima = 190, larghezzaNomeMassima = 300;

QString q(const std::string& s) { return testoQt(s); }

class BarraPunti final : public QWidget {
public:
    // The width ends at the last dot's edge, with no gap after it: 40 dots take 39 × 8.5 + 6 =
    // 337.5, rounded up to 338. The count must be at least 1, which puntiBarraMappa guarantees.
    BarraPunti(int punti, QWidget* g) : QWidget(g), punti_(punti) {
        setFixedSize(static_cast<int>(std::ceil((punti_ - 1) * passoPunto + diametroPunto)), 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qColore(inchiostriDi(this).inchiostro));
        for (int i = 0; i < punti_; ++i)
            p.drawEllipse(QRectF(i * passoPunto, (height() - diametroPunto) / 2, diametroPunto, diametroPunto));
    }

private:
    int punti_;
};

// The magnifying glass of the show-in-folder button.
class Lente final : public QWidget {
public:
    explicit Lente(QWidget* g) : QWidget(g) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qColore(inchiostriDi(this).grigio), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QRectF(2.5, 2.5, 7.5, 7.5));
        p.drawLine(QPointF(9, 9), QPointF(13, 13));
    }
};

// Measures with the same weight and size the row's name label uses, so the two must change
// together. A longest name of 240 pixels gives 242, one of 400 stops at 300, and a level with no
// items keeps 190.
int larghezzaNomi(const std::vector<NodoMappa>& nodi) {
    const QFontMetrics m(carattere("Semi", 13));
    int w = larghezzaNomeMinima;
    for (const NodoMappa& n : nodi) w = std::max(w, m.horizontalAdvance(nomeDistintoQt(n.nome)) + 2);
    return std::min(w, larghezzaNomeMassima);
}

// Builds one row in two parts: a wide button that goes into the folder, and a small one beside it
// that shows the item in the file manager. They are siblings, so pressing the second does not open
// the level.
QWidget* rigaNodo(MappaOsservata& mappa, const NodoMappa& n, std::int64_t scala, int larghezzaNome, QWidget* g) {
    auto* r = new QWidget(g);
    r->setObjectName(q("nodo:" + n.nome));
    auto* l = riga(r, 10);
    l->setContentsMargins(0, 5, 0, 5);
    // Going in takes both a folder and a path. Other rows keep the same button, disabled and with
    // a plain cursor, so that the columns line up.
    const bool apribile = n.cartella && !n.percorso.empty();
    // The node is captured by copy: opening it changes the levels, and the reference given to this
    // function points into them.
    auto* apri = new Premibile([&mappa, n] { mappa.stato().apri(n); }, r);
    apri->setObjectName("apri");
    apri->setEnabled(apribile);
    if (!apribile) apri->setCursor(Qt::ArrowCursor);
    auto* al = riga(apri, 10);
    QWidget* nome = testoUnaRiga(nomeDistintoQt(n.nome), "Semi", 13, tintaInchiostro, Qt::ElideMiddle);
    nome->setObjectName("nome");
    nome->setFixedWidth(larghezzaNome);
    al->addWidget(nome);
    al->addWidget(new BarraPunti(puntiBarraMappa(n.byte, scala), apri));
    al->addWidget(testo(q(testoPesoNodo(n)), "Semi", 12.5, n.nonLetta ? tintaSegnale : tintaGrigio, false, apri));
    auto* freccia = new Freccia(false, 14, apri);
    // A hidden arrow takes no room in the layout, so 14 pixels, the arrow's own size, stand in for
    // it. The comma keeps both calls in the same branch.
    if (!apribile) freccia->setVisible(false), al->addSpacing(14);
    else al->addWidget(freccia);
    al->addStretch(1);
    l->addWidget(apri, 1);
    if (!n.percorso.empty() && n.nome != nomeFileSciolti) {
        // The row's own item, selected in the file manager, or the folder it measures.
        auto* finder = new Premibile([p = n.percorso] { mostraNelFinder({p}, SenzaGestore::cartellaStessa); }, r);
        finder->setObjectName(testoMostraNellaCartella);
        finder->setToolTip(testoMostraNellaCartella);
        // Drawn as a magnifier alone: its name says what it does and on which row.
        finder->setAccessibleName(nomeDiAzioneSu(QString::fromUtf8(testoMostraNellaCartella), nomeDistintoQt(n.nome)));
        riga(finder)->addWidget(new Lente(finder));
        l->addWidget(finder);
    }
    return r;
}

}  // namespace

// Made at the first call and kept until the process ends; being held through a pointer, it is not
// destroyed at exit, when the state it watches might already be gone.
MappaOsservata& MappaOsservata::condivisa() {
    static auto* m = new MappaOsservata(StatoMappa::condiviso());
    return *m;
}

// The token identifies this registration. The callback holds this object's address, so the
// destructor has to give the token back before the object goes.
MappaOsservata::MappaOsservata(StatoMappa& stato, QObject* genitore) : QObject(genitore), stato_(stato) {
    gettone_ = stato_.osserva([this] { emit cambiata(); });
}

MappaOsservata::~MappaOsservata() { stato_.smettiDiOsservare(gettone_); }

// Turns a size into a number of dots: against a scale of 120 GB, 30 GB gives 10 of the 40. The
// result stays between 1 and 40, so even an empty item shows a dot, and a scale of zero or less
// counts as 1 to avoid dividing by it.
int puntiBarraMappa(std::int64_t byte, std::int64_t scala) {
    const double rapporto = static_cast<double>(byte) / static_cast<double>(std::max<std::int64_t>(scala, 1));
    const long punti = std::lround(rapporto * puntiMassimi);
    return static_cast<int>(std::clamp<long>(punti, 1, puntiMassimi));
}

// Without an analysis, or with one that has no time of measurement, a generic sentence takes the
// date's place.
QString sottotitoloMappa(const std::optional<AnalisiSpazio>& analisi) {
    if (!analisi || !analisi->misureDel) return "Dall'ultima analisi dello Spazio";
    const QDateTime quando = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(analisi->misureDel->secondiDal1970()));
    return "Misurato il " + QLocale(QLocale::Italian).toString(quando, "d MMMM HH:mm");
}

VistaMappaDisco::VistaMappaDisco(MappaOsservata& mappa, QWidget* genitore) : QWidget(genitore), mappa_(mappa) {
    setObjectName("VistaMappaDisco");
    colonna(this);
    // The map's opening is the page's to follow: the levels are drawn again only when they moved on.
    connect(&mappa_, &MappaOsservata::cambiata, this, [this] {
        if (!livelli_.cambiata(mappa_.stato().versioneLivelli())) return;
        // A measurement that starts or ends without a new level only moves its
        // note: the rows stay, and the keyboard with them, heard nothing of it.
        if (corpo_ && mappa_.stato().livelli() == disegnati_) return aggiornaMisura();
        ridisegna();
    });
    // Called for its effect alone: it takes note of the version about to be drawn, so that a later
    // signal without a new version does not draw the same levels again.
    livelli_.cambiata(mappa_.stato().versioneLivelli());
    ridisegna();
}

// Replaces the note in the header without touching the rows. The old label leaves the layout at
// once and is freed later, and its pointer is cleared because the function may stop before making
// a new one.
void VistaMappaDisco::aggiornaMisura() {
    const std::optional<std::string>& misura = mappa_.stato().misura();
    if (misura_) {
        misura_->hide();
        misura_->setParent(nullptr);
        misura_->deleteLater();
        misura_ = nullptr;
    }
    if (!misura || !testa_) return;
    misura_ = testo(q("Misuro " + nomeSenzaEquivoci(*misura) + "…"), "Semi", 12.5, tintaSegnale, false, testa_);
    misura_->setObjectName("misuro");
    testa_->layout()->addWidget(misura_);
}

// Builds the new level completely before removing the old one. Where the keyboard is must be read
// first, while the old body still holds it, and handed over once the new rows are in the layout.
void VistaMappaDisco::ridisegna() {
    const StatoMappa& st = mappa_.stato();
    QWidget* vecchio = corpo_;
    // The keyboard on the level that goes (a row, a breadcrumb): it goes on to
    // the new level's first row, heard once with the level's name.
    QWidget* f = QApplication::focusWidget();
    const bool conLaTastiera = vecchio && f && vecchio->isAncestorOf(f);
    // Remembered for the signal handler, which compares it with the current levels to tell a new
    // level from a mere change of the measurement note.
    disegnati_ = st.livelli();
    // The old note is a child of the old header and goes with it; clearing the pointer makes
    // aggiornaMisura start afresh in the new header.
    misura_ = nullptr;
    corpo_ = new QWidget(this);
    auto* l = colonna(corpo_, 12);
    testa_ = new QWidget(corpo_);
    auto* tl = riga(testa_, 6);
    for (std::size_t i = 0; i < st.livelli().size(); ++i) {
        if (i > 0) tl->addWidget(testo(QString::fromUtf8("›"), "Semi", 13, tintaGrigio, false, testa_));
        const bool ultimo = i + 1 == st.livelli().size();
        // The index is captured by value, since the loop variable is gone by the time of the
        // press.
        auto* briciola = new Premibile([this, i] { mappa_.stato().torna(i); }, testa_);
        briciola->setObjectName(q("briciola:" + std::to_string(i)));
        QWidget* nome = testoUnaRiga(nomeDistintoQt(st.livelli()[i].nome), ultimo ? "Bold" : "Semi", 13.5,
                                     ultimo ? tintaInchiostro : tintaGrigio);
        // The open level names the view: its first row is heard with it.
        if (ultimo) titoloDellaVista(nome);
        riga(briciola)->addWidget(nome);
        tl->addWidget(briciola);
    }
    tl->addStretch(1);
    // Comes after the stretch, so the note lands at the right end of the header, the same place it
    // gets when it is refreshed alone.
    aggiornaMisura();
    l->addWidget(testa_);
    QWidget* righe = nullptr;
    if (st.livelli().empty()) {
        l->addWidget(testo("La mappa si apre dopo un controllo dello Spazio.", "Medium", 13, tintaGrigio, true, corpo_));
    } else {
        const auto& nodi = st.livelli().back().nodi;
        auto* area = new QScrollArea(corpo_);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        righe = new QWidget;
        righe->setAttribute(Qt::WA_TranslucentBackground);
        auto* rl = colonna(righe, 2);
        // The first item sets the scale and fills the bar, which suits a list with the largest
        // first. The floor of 1 covers a level whose first item weighs nothing.
        const std::int64_t scala = nodi.empty() ? 1 : std::max<std::int64_t>(nodi.front().byte, 1);
        const int larghezzaNome = larghezzaNomi(nodi);
        for (const NodoMappa& n : nodi) rl->addWidget(rigaNodo(mappa_, n, scala, larghezzaNome, righe));
        rl->addStretch(1);
        area->setWidget(righe);
        l->addWidget(area, 1);
    }
    layout()->addWidget(corpo_);
    // Done while the old body is still in place: hiding it first would let Qt move the focus
    // elsewhere on its own.
    if (conLaTastiera && righe) fuocoAllEsito(righe);
    if (vecchio) {
        // Out of the tree at once (a press inside it may still be running), freed later.
        vecchio->hide();
        vecchio->setParent(nullptr);
        vecchio->deleteLater();
    }
}

// Lays out the page around the map. The subtitle is read once, here, while the map below follows
// its own signals. The observed map is kept by reference in the back button and in the view, so it
// must outlive the page.
PaginaMappa::PaginaMappa(Controlli& c, MappaOsservata& mappa, QWidget* genitore) : QWidget(genitore) {
    setObjectName("PaginaMappa");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = colonna(this);
    auto* indietro = new TastoDiscreto(QString::fromUtf8("‹ Spazio"), this);
    connect(indietro, &QAbstractButton::clicked, this, [&mappa] { mappa.stato().impostaAperta(false); });
    l->addWidget(indietro, 0, Qt::AlignLeft);
    // Escape, wherever the keyboard is on the map, is its way back as «‹ Spazio» is.
    auto* esci = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the shortcut to this page and its children, so Escape pressed elsewhere in the window
    // is left alone.
    esci->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esci, &QShortcut::activated, indietro, &QAbstractButton::click);
    l->addSpacing(18);
    auto* titoli = new QWidget(this);
    auto* tl = colonna(titoli, 10);
    tl->addWidget(testoUnaRiga("Dove va il disco", "Bold", 30, tintaInchiostro));
    auto* sotto = new QWidget(titoli);
    auto* sl = riga(sotto, 8);
    sl->addWidget(new Bollino(8, tintaGrigio, 0.5, 0, sotto));
    auto* s = testo(sottotitoloMappa(c.motore().spazio().analisi()), "Medium", 13.5, tintaGrigio, false, sotto);
    s->setObjectName("sottotitolo");
    sl->addWidget(s);
    sl->addStretch(1);
    tl->addWidget(sotto);
    l->addWidget(titoli);
    l->addSpacing(18);
    l->addWidget(new Filo(this));
    l->addSpacing(20);
    l->addWidget(new VistaMappaDisco(mappa, this), 1);
}

void apriMappa(Controlli& c) {
    StatoMappa& s = MappaOsservata::condivisa().stato();
    // The levels are reset from the latest analysis before the map is marked open, so that it does
    // not open on the levels of an earlier visit.
    s.ricominciaDa(c.motore().spazio().analisi());
    s.impostaAperta(true);
}

}  // namespace velto
