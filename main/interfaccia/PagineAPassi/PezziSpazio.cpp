/*
 * Small building blocks for pages: a pressable container, a dot, an arrow, texts and layout
 * helpers. The pressable container funnels mouse, keyboard and accessibility activation into
 * premi(), and gives up its own place in the keyboard order when it holds a pressable tick. The
 * painted pieces look their colours up at each paint, so a repaint is enough to follow a change of
 * look.
 */
#include "interfaccia/PagineAPassi/PezziSpazio.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {

Premibile::Premibile(std::function<void()> azione, QWidget* genitore) : QWidget(genitore), azione_(std::move(azione)) {
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    segnaPremibile(this, [this] { premi(); });
}

namespace {

// Shift and the keypad flag do not matter, so the keypad's Enter presses too; with Ctrl, Alt or
// Meta held the key is left to others. The key handler and the shortcut override share this test,
// so they agree on which keys are claimed.
bool tastoCheFaPremere(const QKeyEvent* e) {
    const bool preme = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return preme && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void Premibile::keyPressEvent(QKeyEvent* e) {
    if (!tastoCheFaPremere(e)) return QWidget::keyPressEvent(e);
    // A key held down presses once: its repeats are swallowed here and not passed on to the
    // parent.
    if (!e->isAutoRepeat()) premi();
}

void Premibile::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    mostraNelloScorrimento(this);
}

void Premibile::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    disegnaFuocoSeCe(p, this, 6);
}

bool Premibile::event(QEvent* e) {
    // Return on the focused control presses it, not the window's confirming button bound to that key.
    if (e->type() == QEvent::ShortcutOverride && tastoCheFaPremere(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt deliver the key as an ordinary press, which then reaches
        // keyPressEvent.
        e->accept();
        return true;
    }
    // Its children are in place once it is polished: a tick among them takes the keyboard instead.
    if (e->type() == QEvent::Polish) {
        for (QWidget* w : findChildren<QWidget*>())
            if (CasellaElenco* c = casellaDi(w); c && c->premibile()) setFocusPolicy(Qt::NoFocus);
        // One that takes the keyboard keeps its words clear of the ring drawn just inside its edge, on every side.
        if (QLayout* l = layout(); l && (focusPolicy() & Qt::TabFocus)) {
            // Margins are only ever raised, so a layout that already leaves more room keeps its
            // own, and polishing again changes nothing.
            QMargins m = l->contentsMargins();
            m.setLeft(std::max(m.left(), rientroDallAnello));
            m.setRight(std::max(m.right(), rientroDallAnello));
            m.setTop(std::max(m.top(), rientroDallAnello));
            m.setBottom(std::max(m.bottom(), rientroDallAnello));
            l->setContentsMargins(m);
        }
    }
    return QWidget::event(e);
}

void Premibile::mouseReleaseEvent(QMouseEvent* e) {
    // Letting go outside the widget cancels the press.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) premi();
}

Bollino::Bollino(double diametro, TestoTinto::Tinta tinta, double opacita, double lato, QWidget* genitore)
    : QWidget(genitore), diametro_(diametro), tinta_(std::move(tinta)), opacita_(opacita) {
    // The widget can be larger than its dot to line up with its neighbours: a diameter of 8 with a
    // side of 16 gives a 16 by 16 widget with the dot 4 pixels in from each edge. A side smaller
    // than the diameter is ignored, so the dot is not cut.
    const int l = static_cast<int>(std::max(lato, diametro));
    setFixedSize(l, l);
}

void Bollino::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = qColore(tinta_(inchiostriDi(this)));
    // Multiplied with the tint's own alpha, so a tint at 0.5 with an opacity of 0.5 is painted at
    // 0.25.
    c.setAlphaF(c.alphaF() * opacita_);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF((width() - diametro_) / 2, (height() - diametro_) / 2, diametro_, diametro_));
}

Freccia::Freccia(bool aperta, double lato, QWidget* genitore) : QWidget(genitore), aperta_(aperta) {
    setFixedSize(static_cast<int>(lato), static_cast<int>(lato));
}

void Freccia::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the rotation turns the arrow in place: its tip at (2.5, 0)
    // points right when closed and moves to (0, 2.5), pointing down, when open.
    p.translate(width() / 2.0, height() / 2.0);
    if (aperta_) p.rotate(90);
    QPen penna(qColore(inchiostriDi(this).grigio), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(penna);
    QPainterPath v;
    v.moveTo(-2, -4);
    v.lineTo(2.5, 0);
    v.lineTo(-2, 4);
    p.drawPath(v);
}

TestoTinto* testo(const QString& t, const char* peso, double punti, TestoTinto::Tinta tinta, bool aCapo,
                  QWidget* genitore) {
    auto* l = new TestoTinto(t, carattere(peso, punti), std::move(tinta), aCapo, genitore);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    if (aCapo) l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return l;
}

namespace {

// A one-line text that gives up room and elides instead of pushing its row wider.
class TestoTagliato final : public QWidget {
public:
    TestoTagliato(const QString& t, const QFont& f, TestoTinto::Tinta tinta, Qt::TextElideMode taglio, QWidget* g)
        : QWidget(g), testo_(t), tinta_(std::move(tinta)), taglio_(taglio) {
        setFont(f);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The accessible name holds the whole text, whatever the width leaves visible.
        setAccessibleName(t);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        // A text 100 pixels wide asks for 102, one of 600 asks for 520; a long name thus cannot
        // claim unlimited width.
        return {std::min(m.horizontalAdvance(testo_) + 2, 520), m.height()};
    }
    // This low minimum is what lets a layout squeeze the text below its preferred width.
    QSize minimumSizeHint() const override { return {24, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(qColore(tinta_(inchiostriDi(this))));
        // The text is fitted to the current width at each paint, so a resize needs no stored
        // shortened copy.
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, testoCheCi(this, testo_, QFontMetricsF(font()), width(), taglio_));
    }

private:
    QString testo_;
    TestoTinto::Tinta tinta_;
    Qt::TextElideMode taglio_;
};

}  // namespace

QWidget* testoUnaRiga(const QString& t, const char* peso, double punti, TestoTinto::Tinta tinta,
                      Qt::TextElideMode taglio, QWidget* genitore) {
    // A name's line breaks would break the row: it shows on one line, as the log shows it.
    return new TestoTagliato(nomeQt(t.toStdString()), carattere(peso, punti), std::move(tinta), taglio, genitore);
}

QWidget* bloccoSpazio(QWidget* contenuto) {
    auto* b = new QWidget;
    auto* c = new QVBoxLayout(b);
    c->setContentsMargins(0, 0, 0, 16);
    c->setSpacing(16);
    c->addWidget(new Filo(b));
    c->addWidget(contenuto);
    return b;
}

// The new layout installs itself on the widget, which must not have one yet. Margins are zeroed
// because the style's defaults would otherwise add up at each nesting level.
QBoxLayout* colonna(QWidget* w, int spazio) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    return l;
}

QBoxLayout* riga(QWidget* w, int spazio) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    return l;
}

}  // namespace velto
