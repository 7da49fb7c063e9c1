/*
 * Looks an icon up in a process-wide cache under the path and the truncated side, and on a miss
 * draws it and stores it; a mutex guards both accesses to the map, while the drawing runs
 * unlocked.
 */
#include "interfaccia/Puntini/IconaPercorso.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>

#include <cmath>
#include <map>
#include <mutex>

namespace velto {

namespace {

// Far beyond any list row; keeps a mistaken size from asking for gigabytes.
constexpr double latoMassimoPunti = 1024;

std::mutex& serratura() {
    static std::mutex m;
    return m;
}

std::map<std::string, QImage>& cache() {
    static std::map<std::string, QImage> c;
    return c;
}

}  // namespace

QImage iconaDelPercorso(const std::string& percorso, double lato) {
    if (!std::isfinite(lato) || lato <= 0 || lato > latoMassimoPunti) return {};
    const std::string chiave = percorso + "|" + std::to_string(static_cast<long long>(lato));
    {
        // Held for the lookup alone, so a slow icon does not block other callers; two that miss
        // together both draw, and the later store replaces the earlier.
        std::lock_guard blocco(serratura());
        if (auto it = cache().find(chiave); it != cache().end()) return it->second;
    }
    const int pixel = static_cast<int>(lato * 2);
    // A side of 0.4 passes the first check, yet 0.8 truncates to 0 pixels.
    if (pixel <= 0) return {};
    QImage immagine(pixel, pixel, QImage::Format_ARGB32_Premultiplied);
    if (immagine.isNull()) return {};
    immagine.fill(Qt::transparent);
    {
        const QIcon icona = QFileIconProvider().icon(QFileInfo(QString::fromStdString(percorso)));
        QPainter p(&immagine);
        icona.paint(&p, QRect(0, 0, pixel, pixel));
    }
    std::lock_guard blocco(serratura());
    cache()[chiave] = immagine;
    return immagine;
}

}  // namespace velto
