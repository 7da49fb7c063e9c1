/*
 * Makes images of widgets by two routes: a window already on screen is grabbed and brought back to
 * one pixel per point, while a finished view is laid out, shown off screen, stilled and painted at
 * a chosen scale.
 */
#include "Prove/CatturaFinestra.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include "Prove/FotoFerma.h"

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

std::optional<QImage> renderizzaImmagine(QWidget* vista, double scala) {
    if (!vista || !(scala > 0)) return std::nullopt;
    vista->setAttribute(Qt::WA_DontShowOnScreen);
    // Read before adjustSize() runs, since its resize sets WA_Resized and the view would then pass
    // for one sized by its owner.
    const bool aMisura = vista->size().isEmpty() || !vista->testAttribute(Qt::WA_Resized);
    if (aMisura) vista->adjustSize();
    vista->show();
    QCoreApplication::sendPostedEvents();
    fermaPerLaFoto(*vista);
    if (aMisura) vista->adjustSize();
    QCoreApplication::sendPostedEvents();
    const QSize punti = vista->size();
    if (punti.isEmpty()) return std::nullopt;
    // A view of 760 by 700 points at scale 2 gets 1520 by 1400 pixels; the device pixel ratio set
    // below lets the painter go on working in points.
    QImage immagine(punti * scala, QImage::Format_ARGB32_Premultiplied);
    immagine.setDevicePixelRatio(scala);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    vista->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return immagine;
}

void renderizzaPNG(QWidget* vista, double scala, const std::string& file) {
    if (const auto immagine = renderizzaImmagine(vista, scala)) immagine->save(QString::fromStdString(file), "PNG");
}

}  // namespace velto::Prove
