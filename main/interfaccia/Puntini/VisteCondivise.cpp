/*
 * Holds the small views that pages share: a choice row with its value, an icon tile, a row of
 * filling dots, a counting figure, and functions that assemble lines of text. The choice row is
 * made of buttons that get their drawing and their size as functions; these read the row's fields
 * through its pointer, so a change of state is a stored field followed by a repaint, and by
 * updateGeometry when the width depends on it. A text that does not fit is cut during the paint,
 * which also updates the tooltip that says it whole.
 */
#include "interfaccia/Puntini/VisteCondivise.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {

namespace {

constexpr double latoPallinoRiga = 15, latoPuntinoRiga = 7;

// A plain clickable area drawn by a function.
class Disegnato : public QAbstractButton {
public:
    // Both functions are called without a check, so neither may be empty, and what they capture by
    // pointer must live as long as the button.
    Disegnato(std::function<void(QPainter&, const QWidget*)> disegna, std::function<QSize()> misura, QWidget* genitore)
        : QAbstractButton(genitore), disegna_(std::move(disegna)), misura_(std::move(misura)) {
        setCursor(Qt::PointingHandCursor);
        prendeFuocoDaTastiera(this);
    }
    QSize sizeHint() const override { return misura_(); }
    // The minimum equals the hint, so a layout does not press the area below its measured content.
    QSize minimumSizeHint() const override { return misura_(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        disegna_(p, this);
        // Drawn last, so that the ring lies over whatever disegna painted.
        disegnaFuocoSeCe(p, this, 6);
    }

private:
    std::function<void(QPainter&, const QWidget*)> disegna_;
    std::function<QSize()> misura_;
};

// A row's choice: a tick of its list for the keyboard. A rebuilt list gives
// the keyboard back to the same row by its name; the row's drawing belongs to
// its own row, so the tick is not carried over.
class SceltaRiga final : public Disegnato, public CasellaElenco {
public:
    using Disegnato::Disegnato;
    QWidget* vistaCasella() override { return this; }
    void premiCasella() override { click(); }
    bool premibile() const override { return true; }
    bool prendiDa(QWidget&) override { return false; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Space goes straight to the button, which presses on it. Another key is offered to
        // tastoCasella first and reaches the button only when that returns false.
        if (e->key() == Qt::Key_Space || !tastoCasella(e)) Disegnato::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        Disegnato::focusInEvent(e);
        fuocoEntrato(e);
    }
    bool focusNextPrevChild(bool avanti) override {
        // The list decides first whether Tab leaves it; the usual focus chain runs only when it
        // declines.
        return esceDallElenco(avanti) || Disegnato::focusNextPrevChild(avanti);
    }
};

// A value wider than its room (a long path) loses its start, not its end:
// "…" and what follows, whole under the pointer.
QString valoreCheCi(QWidget* w, const QString& intero, const QFont& f, double larghezza) {
    QString mostrato = intero;
    if (larghezzaCifreUguali(intero, f) > larghezza) {
        // The fewest characters cut from the start that let the rest fit (the width only shrinks as more go).
        const auto conTaglio = [&](qsizetype via) { return QStringLiteral("…") + intero.mid(via); };
        // The search starts at a cut of 1 because the whole text is known not to fit; fuori starts
        // at the full length, which leaves the ellipsis alone and is taken without measuring. With
        // 10 characters and room for the ellipsis and 4 of them, it tries 5, 8, 7 and 6 and ends
        // at 6.
        qsizetype dentro = 1, fuori = intero.size();
        while (dentro < fuori) {
            const qsizetype mezzo = dentro + (fuori - dentro) / 2;
            if (larghezzaCifreUguali(conTaglio(mezzo), f) > larghezza) dentro = mezzo + 1;
            else fuori = mezzo;
        }
        if (dentro < intero.size() && intero.at(dentro).isLowSurrogate()) ++dentro;   // never half a character
        mostrato = conTaglio(dentro);
    }
    diciInteroSeTagliato(w, mostrato != intero, intero);
    return mostrato;
}

QColor conAlfa(QColor c, double a) {
    c.setAlphaF(static_cast<float>(c.alphaF() * a));
    return c;
}

// The choice between the two tints is fixed when the dot is built, but the colour itself is looked
// up at each paint, so it follows the scheme.
class Puntino final : public QWidget {
public:
    Puntino(bool segnale, QWidget* genitore) : QWidget(genitore), segnale_(segnale) {
        setFixedSize(int(latoPuntinoRiga), int(latoPuntinoRiga));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qColore(segnale_ ? k.segnale : k.verde));
        p.drawEllipse(QRectF(0, 0, latoPuntinoRiga, latoPuntinoRiga));
    }

private:
    bool segnale_;
};

}  // namespace

// Lays the choice, an optional try button and the value side by side, the choice taking the spare
// width. The choice and the value both run azione, which may be empty. A press does not change
// scelto_ by itself: the mark moves when impostaScelto is called.
RigaPallino::RigaPallino(bool scelto, const QString& titolo, const QString& valore, std::function<void()> azione,
                         std::optional<QColor> coloreValore, std::optional<double> larghezzaValore,
                         std::function<void()> prova, QWidget* genitore)
    : QWidget(genitore), scelto_(scelto) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    const QFont fTitolo = carattere(QStringLiteral("Medium"), 13.5);
    // The title and its font are copied into the functions, which outlive this constructor;
    // scelto_ is read through the row, so each paint sees its present value.
    auto* scelta = new SceltaRiga(
        [this, titolo, fTitolo](QPainter& p, const QWidget* w) {
            const Inchiostri k = inchiostriDi(w);
            // The dot and the words stay clear of the keyboard's ring.
            const double x = rientroDallAnello, y = (w->height() - latoPallinoRiga) / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(qColore(scelto_ ? k.inchiostro : k.vuoto));
            p.drawEllipse(QRectF(x, y, latoPallinoRiga, latoPallinoRiga));
            p.setFont(fTitolo);
            p.setPen(conAlfa(qColore(k.inchiostro), scelto_ ? 1.0 : 0.55));
            const double inizio = x + latoPallinoRiga + 10;
            const QRectF r(inizio, 0, w->width() - inizio - rientroDallAnello, w->height());
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       testoCheCi(scelta_, titolo, QFontMetricsF(fTitolo), r.width()));
        },
        [titolo, fTitolo] {
            // The sum mirrors the drawing above: ring margins, dot, gap of 10 and words, with 8 to
            // spare. Widening one part there without changing it here can leave the title cut at
            // its own preferred size.
            return QSize(pixelDaPunti(2 * rientroDallAnello + latoPallinoRiga + 10 +
                                      QFontMetricsF(fTitolo).horizontalAdvance(titolo) + 8),
                         pixelDaPunti(QFontMetricsF(fTitolo).height() + 10));
        },
        this);
    scelta->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Marked before it is named: naming it may already build its accessible element.
    segnaInterruttore(scelta, [this] { return scelto_; });
    // The drawing function passes scelta_ to testoCheCi, so the field must be set before the first
    // paint.
    scelta_ = scelta;
    scelta->setAccessibleName(titolo);
    connect(scelta, &QAbstractButton::clicked, this, [azione] {
        if (azione) azione();
    });
    l->addWidget(scelta, 1);
    if (prova) {
        prova_ = new TastoDiscreto(QStringLiteral("▶ Prova"), this);
        // Several rows have one: each says which it tries.
        prova_->setAccessibleName(QStringLiteral("Prova «%1»").arg(titolo));
        prova_->setToolTip(QStringLiteral("Fa partire l'avviso adesso, per sentirlo e vederlo"));
        connect(prova_, &QAbstractButton::clicked, this, [prova] { prova(); });
        l->addWidget(prova_, 0, Qt::AlignVCenter);
    }
    // Stored before the value's button is built, since its drawing and measuring functions read
    // both fields through the row.
    valore_ = valore;
    coloreValore_ = coloreValore;
    QFont fValore = carattere(QStringLiteral("Semi"), 13);
    auto* valoreTasto = new Disegnato(
        [this, fValore](QPainter& p, const QWidget* w) {
            p.setFont(fValore);
            p.setPen(coloreValore_.value_or(qColore(inchiostriDi(w).grigio)));
            const QString mostrato = valoreCheCi(valoreTasto_, valore_, fValore, w->width());
            // The text ends at the right edge, and its baseline centres the face. With a height of
            // 30, an ascent of 13 and a descent of 3 the baseline is at 20, which leaves 7 above
            // and 7 below.
            disegnaCifreUguali(p, QPointF(w->width() - larghezzaCifreUguali(mostrato, fValore),
                                          (w->height() + QFontMetricsF(fValore).ascent() -
                                           QFontMetricsF(fValore).descent()) / 2),
                               mostrato);
        },
        [this, fValore, larghezzaValore] {
            // Rows given the same larghezzaValore keep their values in equal columns, and a longer
            // value is cut by valoreCheCi. Without it the width follows valore_, which is why
            // impostaStato calls updateGeometry.
            const double w = larghezzaValore.value_or(larghezzaCifreUguali(valore_, fValore));
            return QSize(pixelDaPunti(w), pixelDaPunti(QFontMetricsF(fValore).height() + 10));
        },
        this);
    valoreTasto_ = valoreTasto;
    // The switch is the one control: the word beside it is its state told in
    // full ("da approvare"), a text of the switch for a screen reader, not a second button.
    segnaTesto(valoreTasto);
    valoreTasto->setAccessibleName(valore);
    scelta->setAccessibleDescription(valore);
    // It presses as the tick does: the keyboard has the tick, not a second stop.
    valoreTasto->setFocusPolicy(Qt::NoFocus);
    connect(valoreTasto, &QAbstractButton::clicked, this, [azione] {
        if (azione) azione();
    });
    l->addWidget(valoreTasto, 0, Qt::AlignVCenter);
}

void RigaPallino::impostaScelto(bool scelto) {
    // An unchanged choice returns here, so a screen reader is told only of real changes.
    if (scelto == scelto_) return;
    scelto_ = scelto;
    // The children draw from scelto_, a plain field Qt knows nothing about, so they have to be
    // asked to repaint.
    for (QWidget* w : findChildren<QWidget*>()) w->update();
    QAccessible::State cambiato;
    cambiato.checked = true;
    // The event says which state changed, not its new value, so scelto_ must already be set when
    // it goes out.
    QAccessibleStateChangeEvent evento(scelta_, cambiato);
    QAccessible::updateAccessibility(&evento);
}

void RigaPallino::impostaStato(bool scelto, const QString& valore, std::optional<QColor> coloreValore) {
    if (valore != valore_) {
        valore_ = valore;
        valoreTasto_->setAccessibleName(valore);
        scelta_->setAccessibleDescription(valore);
        valoreTasto_->updateGeometry();
    }
    // The colour may change while the words stay the same, so it is stored and repainted outside
    // the test above.
    coloreValore_ = coloreValore;
    valoreTasto_->update();
    // Comes last so that the accessible description already holds the new value when the change of
    // choice is announced.
    impostaScelto(scelto);
}

void seguiScelteRighe(QWidget* dentro, const std::function<bool(const QString& chiave)>& scelta) {
    // The object name serves as the key, and the row's constructor does not set it: whoever builds
    // the rows must name them. Rows at any depth below dentro are reached.
    for (RigaPallino* r : dentro->findChildren<RigaPallino*>()) r->impostaScelto(scelta(r->objectName()));
}

void RigaPallino::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        auto* effetto = new QGraphicsOpacityEffect(this);
        effetto->setOpacity(isEnabled() ? 1.0 : 0.6);
        setGraphicsEffect(isEnabled() ? nullptr : effetto);
    }
    QWidget::changeEvent(e);
}

IconaVoce::IconaVoce(VoceIndice voce, bool scelta, double lato, QWidget* genitore)
    : QWidget(genitore), voce_(voce), scelta_(scelta) {
    setFixedSize(pixelDaPunti(lato + 4), pixelDaPunti(lato + 4));
}

void IconaVoce::impostaScelta(bool scelta) {
    scelta_ = scelta;
    update();
}

void IconaVoce::paintEvent(QPaintEvent*) {
    const Schema s = schemaDi(this);
    const Inchiostri k = Inchiostri::per(s);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double w = r.width(), h = r.height();
    // A chosen tile is filled with the full ink and its glyph takes the background colour. An
    // unchosen one gets a faint veil of the same ink, a little denser in the dark scheme.
    p.fillPath(rettangoloContinuo(r, raggioAngolo(w)),
               scelta_ ? qColore(k.inchiostro) : conAlfa(qColore(k.inchiostro), s == Schema::scuro ? 0.14 : 0.09));
    // The share of the tile left free on each side of the glyph: a tile 50 wide leaves 37 for
    // generale and 30 for another entry.
    const double kk = voce_ == VoceIndice::generale ? 0.13 : 0.2;
    const QRectF area = r.adjusted(kk * w, kk * h, -kk * w, -kk * h);
    const Glifo g = glifoPerVoce(voce_, area);
    const QColor c = scelta_ ? qColore(k.fondo) : qColore(k.inchiostro);
    QPainterPath pieno = g.pieno;
    // Odd-even filling keeps a contour inside another one as a hole, whichever way the two are
    // drawn.
    pieno.setFillRule(Qt::OddEvenFill);
    p.fillPath(pieno, c);
    // The stroke scales with the glyph's area: 1.5 at a width of 18, 3 at 36.
    QPen penna(c, area.width() * 1.5 / 18, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    penna.setMiterLimit(10);
    p.strokePath(g.tratto, penna);
}

// The first share is shown at once, without animation. A negative count is held at zero in n_, so
// the paint loop draws nothing.
FilaPuntini::FilaPuntini(double quota, int n, double diametro, Colore tinta, QWidget* genitore)
    : QWidget(genitore), n_(std::max(n, 0)), diametro_(diametro), tinta_(tinta), mostrata_(quotaFilaPuntini(quota, n)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animazione_ = new QVariantAnimation(this);
    animazione_->setDuration(400);
    animazione_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        mostrata_ = v.toDouble();
        update();
    });
}

void FilaPuntini::impostaQuota(double quota) {
    // Stopping first freezes mostrata_ at the share on screen, and the new run starts from it. A
    // call halfway through the previous run therefore goes on without a jump.
    animazione_->stop();
    animazione_->setStartValue(mostrata_);
    animazione_->setEndValue(quotaFilaPuntini(quota, n_));
    animazione_->start();
}

void FilaPuntini::impostaTinta(Colore tinta) {
    tinta_ = tinta;
    update();
}

QSize FilaPuntini::sizeHint() const {
    // Rounded up, so that a fractional diameter does not lose the edge of the last dot.
    return {static_cast<int>(std::ceil(larghezzaFilaPuntini(n_, diametro_))), static_cast<int>(std::ceil(diametro_))};
}

void FilaPuntini::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n_; ++i) {
        // How full this dot is. With 5 dots and a share of 0.5 the product is 2.5: the first two
        // get 1, the third 0.5 and the last two 0, so the dot at the boundary takes a mix of the
        // two colours.
        const double t = std::clamp(mostrata_ * n_ - i, 0.0, 1.0);
        p.setBrush(qColore(mescolaColori(tinta_, k.vuoto, t)));
        p.drawEllipse(QRectF(i * passoFilaPuntini * diametro_, 0, diametro_, diametro_));
    }
}

CifraCheConta::CifraCheConta(std::optional<std::int64_t> finale, double misura, QWidget* genitore)
    : QWidget(genitore), finale_(finale), misura_(misura) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    segnaTesto(this);
    nomina();
}

// A screen reader reads the figure it counts up to, not each step of the count.
void CifraCheConta::nomina() {
    const QString nome = finale_ ? QString::fromStdString(testoCifraCheConta(double(*finale_), finale_)) : testo();
    // The test spares a name change when the words are the same, as they are when only the count
    // moves towards a fixed finale_.
    if (accessibleName() != nome) setAccessibleName(nome);
}

void CifraCheConta::impostaValore(double valore) {
    valore_ = valore;
    // With a finale_ the name does not depend on valore_, so a step of the count leaves it alone.
    if (!finale_) nomina();
    updateGeometry();
    update();
}

void CifraCheConta::impostaFinale(std::optional<std::int64_t> finale) {
    finale_ = finale;
    nomina();
    updateGeometry();
    update();
}

QString CifraCheConta::testo() const { return QString::fromStdString(testoCifraCheConta(valore_, finale_)); }

QSize CifraCheConta::sizeHint() const {
    const QFont f = carattere(QStringLiteral("Bold"), misura_);
    // Wide enough for the figure it counts up to from the start: the layout
    // takes a growing width only at its next pass, and meanwhile each step of
    // the count would be drawn cut by the width of the one before.
    double larghezza = larghezzaCifreUguali(testo(), f);
    // The larger of the two widths is taken, so a count that comes down from a wider figure is not
    // cut either.
    if (finale_)
        larghezza = std::max(larghezza, larghezzaCifreUguali(
                                            QString::fromStdString(testoCifraCheConta(double(*finale_), finale_)), f));
    return {pixelDaPunti(larghezza), pixelDaPunti(QFontMetricsF(f).height())};
}

void CifraCheConta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(carattere(QStringLiteral("Bold"), misura_));
    p.setPen(qColore(inchiostriDi(this).inchiostro));
    // A baseline at the ascent puts the top of the face on the widget's top edge, matching the
    // height sizeHint asks for.
    disegnaCifreUguali(p, QPointF(0, QFontMetricsF(p.font()).ascent()), testo());
}

// The stretch at the end takes the spare width, so the dots stay right after the words. The
// returned widget belongs to genitore, or to the caller when that is null.
QWidget* intestazioneAlLavoro(const QString& titolo, QWidget* genitore) {
    auto* w = new QWidget(genitore);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* t = new TestoTinto(titolo, carattere(QStringLiteral("Semi"), 15), [](const Inchiostri& k) { return k.verde; },
                             false, w);
    // Its buttons wait for the end: the keyboard waits here meanwhile.
    t->rendiRaggiungibile();
    l->addWidget(t, 0, Qt::AlignVCenter);
    l->addWidget(new PuntiniAlLavoro(14, w), 0, Qt::AlignVCenter);
    l->addStretch(1);
    return w;
}

QWidget* rigaConPuntino(const QString& riga, const QString& prefisso, QWidget* genitore) {
    // The prefix only chooses the dot's colour; it stays in the line as shown.
    return rigaConPuntino(riga, riga.startsWith(prefisso), carattere(QStringLiteral("Medium"), 13), genitore);
}

QWidget* rigaConPuntino(const QString& riga, bool segnale, const QFont& f, QWidget* genitore) {
    auto* w = new QWidget(genitore);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(9);
    auto* puntino = new Puntino(segnale, w);
    // The dot sits on the first line's middle.
    auto* colonna = new QVBoxLayout;
    // For a face 21 high the margin is 7, which leaves 7 below the dot as well. The stretch under
    // it keeps the dot there when the text wraps onto more lines.
    colonna->setContentsMargins(0, int((QFontMetricsF(f).height() - latoPuntinoRiga) / 2), 0, 0);
    colonna->addWidget(puntino);
    colonna->addStretch(1);
    l->addLayout(colonna);
    l->addWidget(new TestoTinto(riga, f, [](const Inchiostri& k) { return k.inchiostro; }, true, w), 1);
    return w;
}

QWidget* righeDellaFine(QWidget* righe, const QStringList& testi, QWidget* genitore) {
    // The spoken name comes from testi, not from the view, so the caller must pass the same lines
    // that righe shows.
    righe->setAccessibleName(righeInUnaFrase(testi));
    return new ParoleConAnello(righe, genitore);
}

QWidget* testoNienteDaFare(const QStringList& righe, const QString& prefisso, QWidget* genitore) {
    // No parent is given yet: righeDellaFine hands this view to ParoleConAnello, and that wrapper
    // is what receives genitore.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    for (const QString& r : righe) l->addWidget(rigaConPuntino(r, prefisso, w));
    const QString niente = QStringLiteral("Niente da fare.");
    if (righe.isEmpty())
        l->addWidget(new TestoTinto(niente, carattere(QStringLiteral("Medium"), 13),
                                    [](const Inchiostri& k) { return k.grigio; }, false, w));
    // The spoken text follows the drawn one: with no lines, the sentence shown in their place is
    // passed instead.
    return righeDellaFine(w, righe.isEmpty() ? QStringList{niente} : righe, genitore);
}

void animaConMolla(const std::function<void()>& cambia) {
    // The change is made in full before the call returns, and an empty function is accepted.
    if (cambia) cambia();
}

}  // namespace velto
