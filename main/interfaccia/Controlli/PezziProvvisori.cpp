/*
 * Paints a button, a thin rule and a text label with colours looked up at each paint rather than
 * stored when the widget is built. The button adds a flag for the pointer over it, which its enter
 * and leave events set before asking for a repaint. The label instead puts its colour into its own
 * palette and leaves the drawing to QLabel.
 */
#include "interfaccia/Controlli/PezziProvvisori.h"

#include <QPainter>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"

namespace velto::provvisori {

QColor tintaDi(const QWidget* vista, Testo::Tinta t) {
    const Inchiostri k = inchiostriDi(vista);
    switch (t) {
        case Testo::Tinta::grigio: return qColore(k.grigio);
        case Testo::Tinta::segnale: return qColore(k.segnale);
        case Testo::Tinta::verde: return qColore(k.verde);
        // Ink leaves the switch and shares the last return, so the function yields a colour on
        // every path.
        case Testo::Tinta::inchiostro: break;
    }
    return qColore(k.inchiostro);
}

Tasto::Tasto(const QString& titolo, Stile stile, int larghezza, QWidget* genitore)
    : QAbstractButton(genitore), stile_(stile) {
    setText(titolo);
    setFont(carattere(stile == Stile::discreto ? "Medium" : "Semi", 13.5));
    if (stile == Stile::discreto) setFixedHeight(26);
    else setFixedSize(larghezza, 40);
    // The quiet kind ignores larghezza and takes the width of its title plus 4. The font must be
    // set before this measure, and a title changed later would not resize the button.
    if (stile == Stile::discreto)
        setFixedWidth(QFontMetrics(font()).horizontalAdvance(titolo) + 4);
    setCursor(Qt::PointingHandCursor);
}

void Tasto::enterEvent(QEnterEvent*) {
    sopra_ = true;
    update();
}

void Tasto::leaveEvent(QEvent*) {
    sopra_ = false;
    update();
}

void Tasto::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QColor inchiostro = qColore(k.inchiostro);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    // Half a point inside the edges, the one-point outline is not clipped. A button 40 high gives
    // a shape 39 high with a radius of 19.5, hence fully round ends.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (stile_ == Stile::pieno) {
        p.setPen(Qt::NoPen);
        p.setBrush(inchiostro);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    } else if (stile_ == Stile::vuoto) {
        QColor bordo = inchiostro;
        bordo.setAlphaF(0.3);
        p.setPen(QPen(bordo, 1));
        QColor sotto = inchiostro;
        // The outlined kind gets a faint fill under the pointer, but not while disabled.
        sotto.setAlphaF(sopra_ && isEnabled() ? 0.06 : 0.0);
        p.setBrush(sotto);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    p.setFont(font());
    QColor scritta = stile_ == Stile::pieno ? qColore(k.fondo) : stile_ == Stile::discreto ? qColore(k.grigio) : inchiostro;
    if (stile_ == Stile::discreto && sopra_ && isEnabled()) scritta = inchiostro;
    p.setPen(scritta);
    p.drawText(rect(), stile_ == Stile::discreto ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text());
}

Filo::Filo(QWidget* genitore) : QWidget(genitore) { setFixedHeight(1); }

void Filo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qColore(inchiostriDi(this).linea));
}

Testo::Testo(const QString& peso, double punti, Tinta tinta, QWidget* genitore) : QLabel(genitore), tinta_(tinta) {
    setFont(carattere(peso, punti));
}

void Testo::impostaTinta(Tinta t) {
    if (t == tinta_) return;
    tinta_ = t;
    update();
}

Testo* Testo::etichetta(const QString& testo, QWidget* genitore) {
    auto* e = new Testo("Semi", 10.5, Tinta::grigio, genitore);
    QFont f = e->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    e->setFont(f);
    // The capitals are made here once; a later setText() would show its text as given.
    e->setText(testo.toUpper());
    return e;
}

void Testo::paintEvent(QPaintEvent* e) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, tintaDi(this, tinta_));
    // Setting a palette asks for another repaint, so doing it without the comparison would keep
    // the label repainting without end.
    if (pal != palette()) setPalette(pal);
    QLabel::paintEvent(e);
}

}  // namespace velto::provvisori
