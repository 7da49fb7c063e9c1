#include "Prove/ImmagineFinestra.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "Prove/CatturaFinestra.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto::Prove {
namespace {

constexpr double grigioScuro = 0.16, grigioChiaro = 0.9;
constexpr double alfaOmbraScura = 0.6, alfaOmbraChiara = 0.28;
constexpr int passiSfocatura = 12;

// The window's own scheme, as its views draw it (its palette stays the desktop's).
bool finestraScura(const QWidget* finestra) { return schemaDi(finestra) == Schema::scuro; }

}  // namespace

QImage conOmbra(const QImage& immagine, bool scuro) {
    QImage tela(immagine.width() + 2 * margineOmbraPx, immagine.height() + 2 * margineOmbraPx,
                QImage::Format_ARGB32_Premultiplied);
    if (tela.isNull()) return immagine;
    const double grigio = scuro ? grigioScuro : grigioChiaro;
    tela.fill(QColor::fromRgbF(grigio, grigio, grigio, 1.0));
    QPainter p(&tela);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The blur as stacked translucent rings: together they fade from the alpha
    // at the window's edge to nothing at the blur's reach.
    const double alfa = scuro ? alfaOmbraScura : alfaOmbraChiara;
    const QRectF base(margineOmbraPx, margineOmbraPx + spostamentoOmbraPx, immagine.width(), immagine.height());
    const double passo = static_cast<double>(sfocaturaOmbraPx) / passiSfocatura;
    for (int i = passiSfocatura; i >= 1; --i) {
        const double d = passo * i;
        p.setBrush(QColor::fromRgbF(0, 0, 0, alfa / passiSfocatura));
        p.drawRoundedRect(base.adjusted(-d, -d, d, d), d, d);
    }
    p.drawImage(QPoint(margineOmbraPx, margineOmbraPx), immagine);
    return tela;
}

std::optional<QImage> immagineFinestra(const QWidget* finestra, bool ombra) {
    auto immagine = catturaFinestra(finestra);
    if (!immagine || !ombra) return immagine;
    return conOmbra(*immagine, finestraScura(finestra));
}

}  // namespace velto::Prove
