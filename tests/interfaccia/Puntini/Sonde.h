#pragma once
// Pixel probes in points on the pictures of the gallery.
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "motore/Puntini/Colore.h"

namespace velto::prova {

inline QColor pixelInPunti(const QImage& foto, double x, double y) {
    const qreal s = foto.devicePixelRatio();
    return foto.pixelColor(int(std::floor(x * s)), int(std::floor(y * s)));
}

// Within `tolleranza` of 255 on each channel.
inline ::testing::AssertionResult coloreVicino(const QColor& visto, const Colore& atteso, int tolleranza = 3) {
    const int r = int(std::lround(atteso.r * 255)), g = int(std::lround(atteso.g * 255)),
              b = int(std::lround(atteso.b * 255));
    if (std::abs(visto.red() - r) <= tolleranza && std::abs(visto.green() - g) <= tolleranza &&
        std::abs(visto.blue() - b) <= tolleranza)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "visto (" << visto.red() << ", " << visto.green() << ", " << visto.blue()
                                         << "), atteso (" << r << ", " << g << ", " << b << ")";
}

// `sopra` laid at `opacita` over `sotto`, on the sRGB components.
inline Colore sovrapposto(const Colore& sotto, const Colore& sopra, double opacita) {
    return mescolaPerAspetto(sotto, sopra, false, opacita);
}

}  // namespace velto::prova
