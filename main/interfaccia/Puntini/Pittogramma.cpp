/*
 * Builds small pictures from paths written in fixed grid units and scales them to the size asked
 * for. For a Pittogramma, paintEvent chooses the area, disegna scales the painter to the grid, and
 * inchiostraPittogramma fills the shapes in ink and then the cut-outs in the background colour, so
 * the order of the fills matters. glifoPerVoce paints nothing: it returns mapped paths for the
 * caller to fill and stroke, with holes made by the even-odd rule. Both kinds take their rounded
 * shapes from rettangoloContinuo.
 */
#include "interfaccia/Puntini/Pittogramma.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Disposizioni.h"

namespace velto {

namespace {

constexpr double latoGrigliaPittogrammi = 20;
constexpr double latoGrigliaGlifi = 18;
constexpr double kappa = 0.5523;  // cubic control distance of a quarter circle

void aggiungiCerchio(QPainterPath& p, const QRectF& r) { p.addEllipse(r); }

QPainterPath cerchioIn(double x, double y, double lato) {
    QPainterPath p;
    p.addEllipse(QRectF(x, y, lato, lato));
    return p;
}

// The eight device pictures, on the 20 × 20 grid.
void inchiostraPittogramma(QPainter& p, Pittogramma::Tipo tipo, const QColor& ink, const QColor& fondo) {
    // Cut-outs are painted over the ink, not left open, so `fondo` has to match what lies behind
    // the picture.
    auto pieno = [&](const QPainterPath& forma, const QColor& c) { p.fillPath(forma, c); };
    auto tondo = [](double x, double y, double w, double h, double r) {
        return rettangoloContinuo(QRectF(x, y, w, h), r);
    };
    auto rett = [](double x, double y, double w, double h) {
        QPainterPath f;
        f.addRect(QRectF(x, y, w, h));
        return f;
    };
    using T = Pittogramma::Tipo;
    switch (tipo) {
        case T::mouse:
            pieno(tondo(5, 1, 10, 18, 5), ink);
            pieno(rett(9.4, 2, 1.2, 6), fondo);
            break;
        case T::tastiera:
            pieno(tondo(0, 5, 20, 11, 2), ink);
            // Two rows of six keys, each 1.6 wide and 2.8 from the next: the last one ends at
            // 17.6, inside the 20-wide body.
            for (double y : {7.2, 10.0})
                for (double x : {2.0, 4.8, 7.6, 10.4, 13.2, 16.0}) pieno(rett(x, y, 1.6, 1.6), fondo);
            pieno(rett(5, 12.8, 10, 1.4), fondo);
            break;
        case T::trackpad:
            pieno(tondo(1, 3, 18, 14, 3), ink);
            // Starts 2 units further in and is 4 units smaller each way, which leaves an even
            // frame 2 units thick.
            pieno(tondo(3, 5, 14, 10, 1.5), fondo);
            break;
        case T::cuffie: {
            QPainterPath arco;
            const QRectF cerchio(2, 3, 16, 16);  // radius 8 around (10, 11)
            arco.arcMoveTo(cerchio, 180);
            // Qt measures angles counter-clockwise from the right-hand side, so 180 is the left
            // end (2, 11) and a sweep of -180 runs clockwise to (18, 11). Both ends lie inside the
            // cups filled below, so band and cups join.
            arco.arcTo(cerchio, 180, -180);  // through the top
            QPen penna(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            penna.setMiterLimit(10);
            // The pen's width is in grid units and grows with the painter's scale, like the filled
            // shapes.
            p.strokePath(arco, penna);
            pieno(tondo(0.5, 10, 5, 9, 2), ink);
            pieno(tondo(14.5, 10, 5, 9, 2), ink);
            break;
        }
        case T::webcam:
            pieno(cerchioIn(3, 1, 14), ink);
            pieno(cerchioIn(7, 5, 6), fondo);
            pieno(tondo(5, 16.5, 10, 2.5, 1), ink);
            break;
        case T::scheda:
            pieno(tondo(0, 5, 20, 10, 2), ink);
            pieno(cerchioIn(3, 7.5, 5), fondo);
            pieno(cerchioIn(12, 7.5, 5), fondo);
            break;
        case T::spina:
            pieno(rett(6.5, 1, 2, 5), ink);
            pieno(rett(11.5, 1, 2, 5), ink);
            pieno(tondo(4, 6, 12, 8, 2.5), ink);
            pieno(rett(9, 14, 2, 5.5), ink);
            break;
        case T::disco:
            pieno(tondo(2, 3, 16, 14, 2.5), ink);
            pieno(cerchioIn(13, 12, 2.4), fondo);
            break;
    }
}

// A four-pointed star with concave sides, each a quarter circle centred on the nearby corner.
QPainterPath stella(double centro, double raggio) {
    const QPointF su(centro, centro - raggio), destra(centro + raggio, centro), giu(centro, centro + raggio),
        sinistra(centro - raggio, centro);
    const QPointF angoli[4] = {{centro + raggio, centro - raggio},
                               {centro + raggio, centro + raggio},
                               {centro - raggio, centro + raggio},
                               {centro - raggio, centro - raggio}};
    // The first tip is repeated at the end, so the fourth side finds its end point at i + 1 like
    // the others.
    const QPointF punte[5] = {su, destra, giu, sinistra, su};
    QPainterPath p(su);
    for (int i = 0; i < 4; ++i) {
        const QPointF a = punte[i], b = punte[i + 1], c = angoli[i];
        // The tangent at each tip runs parallel to the line from the corner to the other tip. With
        // centre and radius 9, the first side goes from (9, 0) to (18, 9) around corner (18, 0),
        // with control points near (9, 4.97) and (13.03, 9): an arc that bends towards the star's
        // centre.
        p.cubicTo(a + kappa * (b - c), b + kappa * (a - c), b);
    }
    p.closeSubpath();
    return p;
}

QPainterPath tondoG(double x, double y, double w, double h, double r) {
    return rettangoloContinuo(QRectF(x, y, w, h), r);
}

// The glyphs on the 18 × 18 grid, before they are fitted to the square.
Glifo glifoSullaGriglia(VoceIndice voce) {
    Glifo g;
    QPainterPath& f = g.pieno;
    switch (voce) {
        case VoceIndice::generale: f.addPath(stella(9, 9)); break;
        case VoceIndice::spazio:
            f.addPath(tondoG(1.5, 4.5, 15, 9, 3.2));
            // Lies wholly inside the capsule, so the even-odd rule makes it a hole.
            aggiungiCerchio(f, QRectF(11.4, 7.6, 2.8, 2.8));
            break;
        case VoceIndice::sicurezza:
            f.moveTo(9, 1.6);
            f.cubicTo(11.2, 3, 13.6, 3.8, 15.8, 3.8);
            f.lineTo(15.8, 8.6);
            f.cubicTo(15.8, 12.6, 12.8, 15.2, 9, 16.6);
            f.cubicTo(5.2, 15.2, 2.2, 12.6, 2.2, 8.6);
            f.lineTo(2.2, 3.8);
            f.cubicTo(4.4, 3.8, 6.8, 3, 9, 1.6);
            f.closeSubpath();
            break;
        case VoceIndice::prestazioni:
            f.addPath(tondoG(2, 10, 3.5, 6, 1.75));
            f.addPath(tondoG(7.25, 6, 3.5, 10, 1.75));
            f.addPath(tondoG(12.5, 2, 3.5, 14, 1.75));
            break;
        case VoceIndice::ai: {
            QPainterPath coda;
            coda.moveTo(4.5, 12.4);
            coda.lineTo(4.2, 16.2);
            coda.lineTo(8.6, 12.4);
            coda.closeSubpath();
            // The tail starts at 12.4, inside the bubble, whose bottom is at 13. They are merged
            // first because two overlapping subpaths would leave a hole where they meet under the
            // even-odd rule.
            f.addPath(tondoG(1.5, 2.5, 15, 10.5, 4.2).united(coda));
            for (double x : {4.35, 7.75, 11.15}) aggiungiCerchio(f, QRectF(x, 6.5, 2.5, 2.5));
            break;
        }
        case VoceIndice::disinstalla:
            f.addPath(tondoG(2, 2, 14, 14, 4.6));
            f.addPath(tondoG(5.5, 8.2, 7, 1.6, 0.8));
            break;
        case VoceIndice::servizi:
            g.tratto.addEllipse(QRectF(2.6, 2.6, 12.8, 12.8));
            aggiungiCerchio(f, QRectF(6.6, 6.6, 4.8, 4.8));
            // The small disc is centred on the stroked ring: (13.9027, 4.8862) is 6.4 from (9, 9),
            // which is the ring's radius, 40 degrees above the horizontal.
            aggiungiCerchio(f, QRectF(13.9027 - 2, 4.8862 - 2, 4, 4));
            break;
        case VoceIndice::rimedi: {
            QTransform giro;
            // The call added last acts on a point first: the pill is moved so that its centre (9,
            // 9) is at the origin, turned, then moved back. Without the two moves it would swing
            // around the grid's corner.
            giro.translate(9, 9);
            giro.rotate(-45);  // counter-clockwise on screen
            giro.translate(-9, -9);
            f.addPath(giro.map(tondoG(0.2, 5.4, 17.6, 7.2, 3.6)));
            for (double y : {6.95, 9.55})
                for (double x : {6.95, 9.55}) aggiungiCerchio(f, QRectF(x, y, 1.5, 1.5));
            break;
        }
        case VoceIndice::privacy:
            f.moveTo(1.2, 9);
            f.cubicTo(4.8, 3.4, 13.2, 3.4, 16.8, 9);
            f.cubicTo(13.2, 14.6, 4.8, 14.6, 1.2, 9);
            f.closeSubpath();
            aggiungiCerchio(f, QRectF(6.3, 6.3, 5.4, 5.4));
            break;
        case VoceIndice::impostazioni:
            // Each line is broken around its knob with 0.2 to spare: the upper knob spans 3.5 to
            // 8.5 and the strokes stop at 3.3 and resume at 8.7; the lower one spans 9.5 to 14.5,
            // with strokes to 9.3 and from 14.7.
            for (auto [x1, y1, x2, y2] : {std::array<double, 4>{2, 6, 3.3, 6}, {8.7, 6, 16, 6}, {2, 12, 9.3, 12},
                                          {14.7, 12, 16, 12}}) {
                g.tratto.moveTo(x1, y1);
                g.tratto.lineTo(x2, y2);
            }
            aggiungiCerchio(f, QRectF(3.5, 3.5, 5, 5));
            aggiungiCerchio(f, QRectF(9.5, 9.5, 5, 5));
            break;
    }
    return g;
}

}  // namespace

QPainterPath rettangoloContinuo(const QRectF& r, double raggio) {
    QPainterPath p;
    const double meta = std::min(r.width(), r.height()) / 2;
    // Written as a negation so that a NaN side, like a zero or negative one, gives an empty path.
    if (!(meta > 0)) return p;
    // The curve starts further along the edge than a circular corner and
    // bends more gently, as continuous corners do; it never passes the middle.
    const double e = std::clamp(raggio * 1.28, 0.0, meta);
    const double c = e * 0.3;
    const double x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    p.moveTo(x0 + e, y0);
    p.lineTo(x1 - e, y0);
    p.cubicTo(x1 - c, y0, x1, y0 + c, x1, y0 + e);
    p.lineTo(x1, y1 - e);
    p.cubicTo(x1, y1 - c, x1 - c, y1, x1 - e, y1);
    p.lineTo(x0 + e, y1);
    p.cubicTo(x0 + c, y1, x0, y1 - c, x0, y1 - e);
    p.lineTo(x0, y0 + e);
    p.cubicTo(x0, y0 + c, x0 + c, y0, x0 + e, y0);
    p.closeSubpath();
    return p;
}

Pittogramma::Pittogramma(Tipo tipo, double misura, QWidget* genitore)
    : QWidget(genitore), tipo_(tipo), misura_(misura) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Pittogramma::sizeHint() const { return {pixelDaPunti(misura_), pixelDaPunti(misura_)}; }

void Pittogramma::disegna(QPainter& p, Tipo tipo, const QRectF& area, const Inchiostri& k) {
    // An empty area draws nothing; paintEvent relies on this when the size is zero or less.
    if (!(area.width() > 0) || !(area.height() > 0)) return;
    // The caller's painter gets its transform and render hints back at the restore below.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.topLeft());
    // The two axes scale on their own, so an area that is not square stretches the picture.
    p.scale(area.width() / latoGrigliaPittogrammi, area.height() / latoGrigliaPittogrammi);
    inchiostraPittogramma(p, tipo, qColore(k.inchiostro), qColore(k.fondo));
    p.restore();
}

void Pittogramma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double lato = std::max(misura_, 0.0);
    // framed misura × misura and centred; a frame stretched by the caller stretches the drawing
    const QRectF area = width() == pixelDaPunti(lato) && height() == pixelDaPunti(lato)
                            ? QRectF((width() - lato) / 2, (height() - lato) / 2, lato, lato)
                            : QRectF(rect());
    disegna(p, tipo_, lato > 0 ? area : QRectF(), inchiostriDi(this));
}

Glifo glifoPerVoce(VoceIndice voce, const QRectF& quadrato) {
    Glifo g = glifoSullaGriglia(voce);
    // One factor, taken from the width, serves both axes, so the height of `quadrato` has no
    // effect. In a square 36 wide at (10, 0) the factor is 2 and grid point (9, 9) lands on (28,
    // 18): scaled first, then moved.
    const double u = quadrato.width() / latoGrigliaGlifi;
    QTransform t;
    t.translate(quadrato.left(), quadrato.top());
    t.scale(u, u);
    g.pieno = t.map(g.pieno);
    g.tratto = t.map(g.tratto);
    // The inner circles and bars count as holes only under this rule, so it is set on the mapped
    // path that is returned.
    g.pieno.setFillRule(Qt::OddEvenFill);
    return g;
}

}  // namespace velto
