#include "Prove/CatturaFinestra.h"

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

void scriviFoto(const QImage& immagine, const std::string& cartella, const std::string& nome) {
    immagine.save(QString::fromStdString(cartella + "/" + nome), "PNG");
}

}  // namespace velto::Prove
