#include "Prove/CatturaFinestra.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

namespace velto::Prove {

std::optional<QImage> catturaFinestra(const QWidget* finestra) {
    if (!finestra || !finestra->isVisible() || finestra->width() <= 0 || finestra->height() <= 0) return std::nullopt;
    QImage immagine = const_cast<QWidget*>(finestra)->grab().toImage();
    if (immagine.isNull()) return std::nullopt;
    // One pixel per point, whatever the screen's scale.
    if (immagine.size() != finestra->size())
        immagine = immagine.scaled(finestra->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return immagine;
}

void salvaPNG(const QImage& immagine, const std::string& cartella, const std::string& nome) {
    immagine.save(QString::fromStdString(cartella + "/" + nome), "PNG");
}

void renderizzaPNG(QWidget* vista, double scala, const std::string& file) {
    if (!vista || !(scala > 0)) return;
    vista->setAttribute(Qt::WA_DontShowOnScreen);
    if (vista->size().isEmpty() || !vista->testAttribute(Qt::WA_Resized)) vista->adjustSize();
    vista->show();
    QCoreApplication::sendPostedEvents();
    const QSize punti = vista->size();
    if (punti.isEmpty()) return;
    QImage immagine(punti * scala, QImage::Format_ARGB32_Premultiplied);
    immagine.setDevicePixelRatio(scala);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    vista->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    immagine.save(QString::fromStdString(file), "PNG");
}

}  // namespace velto::Prove
