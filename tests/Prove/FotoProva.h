#pragma once
// What the tests of the tours check of a picture they wrote: that it exists as
// a PNG of the expected size and is not blank (a single colour all over).
#include <QImage>
#include <QString>

#include <filesystem>

namespace velto::prova {

inline QImage leggiFoto(const std::filesystem::path& file) { return QImage(QString::fromStdString(file.string()), "PNG"); }

inline bool fotoVuota(const QImage& foto) {
    if (foto.isNull()) return true;
    const QRgb primo = foto.pixel(0, 0);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            if (foto.pixel(x, y) != primo) return false;
    return true;
}

}  // namespace velto::prova
