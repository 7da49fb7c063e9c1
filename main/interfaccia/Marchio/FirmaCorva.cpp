/*
 * Measures and draws a one-line signature: a word, a monogram and a name, centred on a common
 * height. The outline of the monogram is built once from a list of path commands and then scaled
 * into whatever rectangle a caller gives. The measuring and drawing functions share the same fonts
 * and constants, so the size the widget asks for matches what it paints; a change to the row has
 * to be made in both.
 */
#include "interfaccia/Marchio/FirmaCorva.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "motore/Marchio/Monogramma.h"

namespace velto {

namespace {

constexpr double spazio = 7, larghezzaMonogramma = 22, altezzaMonogramma = 12.5, misura = 12;

// Built on the first call and kept for the life of the process; callers get a reference to the
// same path, in the units of the source outline.
const QPainterPath& tracciato() {
    static const QPainterPath p = [] {
        QPainterPath t;
        for (const ComandoTracciato& c : tracciatoMonogramma()) {
            const auto& n = c.numeri;
            switch (c.tipo) {
                case ComandoTracciato::Tipo::muovi: t.moveTo(n[0], n[1]); break;
                case ComandoTracciato::Tipo::linea: t.lineTo(n[0], n[1]); break;
                // Two control points, then the end point.
                case ComandoTracciato::Tipo::curva: t.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]); break;
                case ComandoTracciato::Tipo::chiudi: t.closeSubpath(); break;
            }
        }
        return t;
    }();
    return p;
}

QFont fontBy() { return carattereDiSistema(misura, QFont::Medium); }
QFont fontNome() { return carattereDiSistema(misura, QFont::DemiBold); }
QString nome() { return QString::fromUtf8(nomeStudio); }

}  // namespace

QPainterPath monogrammaCorva(const QRectF& r) {
    const QRectF b = tracciato().boundingRect();
    // An outline without width or height would make the divisions below divide by zero.
    if (b.isEmpty()) return {};
    // The smaller ratio keeps the proportions and lets both sides fit.
    const double k = std::min(r.height() / b.height(), r.width() / b.width());
    QTransform m;
    // QTransform applies the last added step first, so points are scaled and then moved. With an
    // outline centre at 5, k = 2 and a target centre at 30, the shift is 30 - 10 = 20, and 5 * 2 +
    // 20 = 30.
    m.translate(r.center().x() - b.center().x() * k, r.center().y() - b.center().y() * k);
    m.scale(k, k);
    return m.map(tracciato());
}

FirmaCorva::FirmaCorva(QWidget* genitore) : QWidget(genitore) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("by ") + nome());
}

QSize FirmaCorva::sizeHint() const {
    const QSizeF m = misuraFirmaCorva();
    return {pixelDaPunti(m.width()), pixelDaPunti(m.height())};
}

QSizeF misuraFirmaCorva() {
    // The fixed part is 7 + 22 + 7 = 36; the two texts add their own advance.
    const double w = QFontMetricsF(fontBy()).horizontalAdvance(QStringLiteral("by")) + spazio + larghezzaMonogramma +
                     spazio + QFontMetricsF(fontNome()).horizontalAdvance(nome());
    const double h = std::max({QFontMetricsF(fontBy()).height(), QFontMetricsF(fontNome()).height(), altezzaMonogramma});
    return {w, h};
}

void FirmaCorva::disegna(QPainter& p) const { disegnaFirmaCorva(p, schemaDi(this)); }

void disegnaFirmaCorva(QPainter& p, Schema s) {
    QColor c = qColore(Inchiostri::per(s).inchiostro);
    c.setAlphaF(s == Schema::scuro ? 0.4f : 0.32f);
    const double h = misuraFirmaCorva().height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(c);
    auto testo = [&](const QFont& f, const QString& t, double x) {
        p.setFont(f);
        const QFontMetricsF m(f);
        // drawText() takes the baseline. With h = 20, ascent 12 and descent 4 it falls at 14, so
        // the text spans 2 to 18, centred. The helper returns where the text ends, from which the
        // next piece is placed.
        p.drawText(QPointF(x, (h + m.ascent() - m.descent()) / 2), t);
        return x + m.horizontalAdvance(t);
    };
    double x = testo(fontBy(), QStringLiteral("by"), 0) + spazio;
    p.fillPath(monogrammaCorva(QRectF(x, (h - altezzaMonogramma) / 2, larghezzaMonogramma, altezzaMonogramma)), c);
    x += larghezzaMonogramma + spazio;
    testo(fontNome(), nome(), x);
    p.restore();
}

void FirmaCorva::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegna(p);
}

}  // namespace velto
