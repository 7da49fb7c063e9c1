/*
 * Paints a list of result rows in one widget: a coloured dot, a text, a value at the right edge
 * and a thin line below. New rows set the height and ask for a repaint, and painting walks them
 * from top to bottom.
 */
#include "interfaccia/Controlli/ElencoRighe.h"

#include <QPainter>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"

namespace velto {

namespace {
// Sizing and painting share this height, so the last row ends exactly at the widget's minimum
// height.
constexpr int altezzaRiga = 38;
}

ElencoRighe::ElencoRighe(QWidget* genitore) : QWidget(genitore) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void ElencoRighe::impostaRighe(std::vector<RigaRisultato> righe) {
    // Equal rows cause no new layout or repaint.
    if (righe == righe_) return;
    righe_ = std::move(righe);
    // Three rows need 3 × 38 = 114 pixels; an empty list needs none.
    setMinimumHeight(static_cast<int>(righe_.size()) * altezzaRiga);
    updateGeometry();
    update();
}

QSize ElencoRighe::sizeHint() const { return {400, static_cast<int>(righe_.size()) * altezzaRiga}; }

void ElencoRighe::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int y = 0;
    for (const RigaRisultato& r : righe_) {
        // Any level other than these two gets the grey dot.
        const Colore punto = r.livello == LivelloRiga::bene         ? k.verde
                             : r.livello == LivelloRiga::attenzione ? k.segnale
                                                                    : k.grigio;
        p.setPen(Qt::NoPen);
        p.setBrush(qColore(punto));
        // Centres the 8-pixel dot: in the first row it spans 15 to 23 of 38.
        p.drawEllipse(QRectF(0, y + altezzaRiga / 2.0 - 4, 8, 8));
        p.setFont(carattere("Medium", 14));
        p.setPen(qColore(k.inchiostro));
        const QString valore = QString::fromStdString(r.valore);
        const int largoValore = QFontMetrics(p.font()).horizontalAdvance(valore) + 8;
        // The text starts at 20 to clear the dot and is elided at the end when it doesn't fit.
        const QRect testo(20, y, width() - 20 - largoValore, altezzaRiga);
        p.drawText(testo, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(QString::fromStdString(r.testo), Qt::ElideRight, testo.width()));
        p.setFont(carattere("Semi", 14));
        p.setPen(qColore(r.livello == LivelloRiga::attenzione ? k.segnale : k.inchiostro));
        p.drawText(QRect(0, y, width(), altezzaRiga), Qt::AlignRight | Qt::AlignVCenter, valore);
        // The line takes the row's last pixel, y + 37, and starts under the text.
        p.fillRect(QRect(20, y + altezzaRiga - 1, width() - 20, 1), qColore(k.linea));
        y += altezzaRiga;
    }
}

}  // namespace velto
