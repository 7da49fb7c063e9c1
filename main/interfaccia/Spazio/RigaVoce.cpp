/*
 * Paints and drives one item row as a single widget, with no child widgets for its mark, texts and
 * chevron. What it shows comes from `d_`, filled at construction and replaced by `prendiDa`.
 * Clicks, keys and the accessible elements end in the two callbacks given by the creator: the row
 * does not flip its own flags, so a new state appears when new data arrives. Painting also records
 * whether the title was cut, and the tooltip reads that later.
 */
#include "interfaccia/Spazio/RigaVoce.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {

namespace {

constexpr int altezzaRiga = 30;
// The strip at the right edge that belongs to the chevron. Painting, clicks, tooltip and
// accessible rectangle share it: in a row 400 wide it starts at x = 372.
constexpr int latoFreccia = 28;
constexpr int spazio = 6;

// Scales the alpha the colour already has instead of replacing it: 0.8 with `o` at 0.5 gives 0.4.
QColor conOpacita(Colore c, double o) {
    QColor q = qColore(c);
    q.setAlphaF(q.alphaF() * o);
    return q;
}

}  // namespace

RigaVoce::RigaVoce(DatiRigaVoce dati, std::function<void()> scegli, std::function<void()> dettagli, QWidget* genitore)
    : QWidget(genitore), d_(std::move(dati)), scegli_(std::move(scegli)), dettagli_(std::move(dettagli)) {
    // Converted once here; `prendiDa` copies a title that has already been through this.
    d_.titolo = nomeQt(d_.titolo.toStdString());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    if (scegli_ && !d_.esclusa) prendeFuocoDaTastiera(this);
    mostraElementiAccessibili();
    setAccessibleName(d_.titolo);
}

// Takes over the data and callbacks of a newly built row, so this widget can stay in place. The
// callbacks must come with the data: the one made in `rigaVoce` holds the choice value of its own
// build, and an old one would set the same value again. Another widget type gives false and
// changes nothing.
bool RigaVoce::prendiDa(QWidget& nuova) {
    auto* altra = qobject_cast<RigaVoce*>(&nuova);
    if (!altra) return false;
    // Compared before `d_` is overwritten; afterwards the two would be equal.
    const bool cambiata = altra->d_.scelta != d_.scelta;
    d_ = altra->d_;
    scegli_ = altra->scegli_;
    dettagli_ = altra->dettagli_;
    setFocusPolicy(premibile() ? Qt::TabFocus : Qt::NoFocus);
    if (accessibleName() != d_.titolo) setAccessibleName(d_.titolo);
    if (cambiata) {
        QAccessible::State s;
        // The bit tells which state changed, not its new value, so it is set when the item is
        // cleared too.
        s.checked = true;
        annunciaStatoElemento(this, 0, s);
    }
    update();
    return true;
}

void RigaVoce::keyPressEvent(QKeyEvent* e) {
    // The details open with Right and close with Left, as a tree's rows do.
    const bool apre = e->key() == Qt::Key_Right, chiude = e->key() == Qt::Key_Left;
    if ((apre || chiude) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Acts when the arrow would change something: Right on closed details (false == false) or
        // Left on open ones (true == true). Otherwise the key is still consumed by the return
        // below.
        if (dettagli_ && d_.dettagliAperti == chiude) premiDettagli();
        return;
    }
    if (!tastoCasella(e)) QWidget::keyPressEvent(e);
}

void RigaVoce::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    fuocoEntrato(e);
    // Element 0 is the check box, the first in the list built by `mostraElementiAccessibili`;
    // swapping that order would announce the wrong element.
    annunciaFuocoElemento(this, 0);
    update();
}

void RigaVoce::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

bool RigaVoce::focusNextPrevChild(bool avanti) {
    return esceDallElenco(avanti) || QWidget::focusNextPrevChild(avanti);
}

// The dot and the chevron are drawn: a screen reader meets the dot as the
// item's check box and the chevron as the details button, each pressed as a click.
void RigaVoce::mostraElementiAccessibili() {
    // The lambdas read `d_` and the width at each call, so they stay right after `prendiDa` or a
    // resize.
    ElementoDisegnato scelta;
    scelta.nome = [this] { return d_.titolo; };
    scelta.ruolo = QAccessible::CheckBox;
    scelta.rettangolo = [] { return QRect(0, 0, int(latoAreaPallino), altezzaRiga); };
    scelta.scelto = [this] { return d_.scelta; };
    scelta.premibile = [this] { return !d_.esclusa; };
    scelta.premi = [this] { premiScelta(); };
    scelta.aFuoco = [] { return true; };
    ElementoDisegnato dettagli;
    dettagli.nome = [this] { return nomeDiAzioneSu(QStringLiteral("Dettagli"), d_.titolo); };
    dettagli.rettangolo = [this] { return QRect(width() - latoFreccia, 0, latoFreccia, altezzaRiga); };
    dettagli.premi = [this] { premiDettagli(); };
    mostraElementiDisegnati(this, {std::move(scelta), std::move(dettagli)});
}

QSize RigaVoce::sizeHint() const { return {400, altezzaRiga}; }
QSize RigaVoce::minimumSizeHint() const { return {120, altezzaRiga}; }

// Works inwards from both ends: `destra` moves left past chevron, size and age, `x` moves right
// from the dot, and the title gets what remains between them.
void RigaVoce::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double mezzo = altezzaRiga / 2.0;
    // The mark, in the kit's 30-point square.
    p.setPen(Qt::NoPen);
    if (d_.esclusa) {
        p.setBrush(conOpacita(k.grigio, 0.35));
        p.drawEllipse(QPointF(latoAreaPallino / 2, mezzo), 3, 3);
    } else {
        p.setBrush(qColore(Pallino::coloreDi(d_.scelta ? Pallino::Stato::pieno : Pallino::Stato::vuoto, k)));
        p.drawEllipse(QPointF(latoAreaPallino / 2, mezzo), latoPallino / 2, latoPallino / 2);
    }
    if (hasFocus())
        disegnaAnelloFuoco(p, QRectF(0, mezzo - latoAreaPallino / 2, latoAreaPallino, latoAreaPallino),
                           latoAreaPallino / 2, schemaDi(this));
    // From the right: the chevron, the size, the age.
    double destra = width() - latoFreccia;
    {
        p.save();
        // The origin goes to the middle of the strip so the quarter turn happens in place and the
        // chevron points down. Without the restore below, all later text would be shifted too.
        p.translate(destra + latoFreccia / 2.0, mezzo);
        if (d_.dettagliAperti) p.rotate(90);
        p.setPen(QPen(qColore(k.grigio), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath v;
        v.moveTo(-2, -4);
        v.lineTo(2.5, 0);
        v.lineTo(-2, 4);
        p.drawPath(v);
        p.restore();
    }
    destra -= 4;
    // Writes a text ending at `destra`, then moves `destra` to its left plus a gap. `drawText`
    // wants the baseline: with ascent 12 and descent 4 it lies 4 below the middle, so the text
    // spans 8 above and 8 below.
    auto scriviADestra = [&](const QString& t, const QFont& f, const QColor& c) {
        const QFontMetricsF m(f);
        const double l = m.horizontalAdvance(t);
        destra -= l;
        p.setFont(f);
        p.setPen(c);
        p.drawText(QPointF(destra, mezzo + (m.ascent() - m.descent()) / 2), t);
        destra -= spazio;
    };
    scriviADestra(d_.byte, carattere("Semi", 13), qColore(k.grigio));
    if (d_.eta) scriviADestra(*d_.eta, carattere("Medium", 11.5), qColore(k.grigio));
    // The last text already left a gap of 6; this makes it 8.
    destra -= 8 - spazio;
    // From the left: the title, then its labels, all within what is left.
    double x = latoAreaPallino + spazio;
    const QFont ft = carattere("Medium", 13.5);
    const QFontMetricsF mt(ft);
    const QFont fe = Etichetta::font();
    const QFontMetricsF me(fe);
    // The labels' width is set aside before the title is cut, so the title shrinks and they stay
    // whole. Strings, capitals and gaps must match the drawing below.
    double etichette = 0;
    if (d_.password) etichette += me.horizontalAdvance(QStringLiteral("PASSWORD")) + spazio;
    if (d_.appAperta) etichette += me.horizontalAdvance(d_.appAperta->toUpper()) + spazio;
    const double perTitolo = std::max(0.0, destra - x - etichette);
    const QString titolo = mt.elidedText(d_.titolo, Qt::ElideRight, perTitolo);
    titoloTagliato_ = titolo != d_.titolo;
    p.setFont(ft);
    p.setPen(conOpacita(k.inchiostro, d_.esclusa ? 0.5 : d_.scelta ? 1.0 : 0.7));
    p.drawText(QPointF(x, mezzo + (mt.ascent() - mt.descent()) / 2), titolo);
    x += mt.horizontalAdvance(titolo) + spazio;
    p.setFont(fe);
    const double yEtichetta = mezzo + (me.ascent() - me.descent()) / 2;
    if (d_.password) {
        p.setPen(qColore(k.grigio));
        p.drawText(QPointF(x, yEtichetta), QStringLiteral("PASSWORD"));
        x += me.horizontalAdvance(QStringLiteral("PASSWORD")) + spazio;
    }
    if (d_.appAperta) {
        p.setPen(qColore(k.segnale));
        p.drawText(QPointF(x, yEtichetta), d_.appAperta->toUpper());
    }
}

void RigaVoce::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the row cancels the press, as with a button.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (e->position().x() >= width() - latoFreccia) premiDettagli();
    else premiScelta();
}

bool RigaVoce::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // Qt delivers ToolTip events as `QHelpEvent`, which makes this cast valid.
        auto* h = static_cast<QHelpEvent*>(e);
        // The arrow says what it opens; the rest of the row, its title when cut.
        if (h->pos().x() >= width() - latoFreccia) mostraSuggerimento(this, h, QStringLiteral("Dettagli"));
        else mostraSuggerimento(this, h, titoloTagliato_ ? d_.titolo : QString());
        return true;
    }
    return QWidget::event(e);
}

}  // namespace velto
