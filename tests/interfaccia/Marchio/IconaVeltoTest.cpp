// Velto's icon as the theme gets it: the images written from the window's own
// drawing at every size, and the scalable file drawing the same mark.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <cstdlib>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Marchio/IconaVelto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Marchio/FormaIcona.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

int distanza(QRgb a, QColor b) {
    const QColor c = QColor::fromRgba(a);
    return std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) +
           std::abs(c.alpha() - b.alpha());
}

TEST(IconaVelto, IlTemaHaOgniMisuraConIQuattroPunti) {
    appDiProva();
    CartellaTemporanea tema;
    ASSERT_TRUE(scriviIconeVelto(tema.percorso()));
    for (const int lato : misureIconaVelto) {
        SCOPED_TRACE(lato);
        const std::string misura = std::to_string(lato) + "x" + std::to_string(lato);
        const QImage png(QString::fromStdString((tema / misura / "apps/com.zelk.velto.png").string()));
        ASSERT_EQ(png.size(), QSize(lato, lato));
        const FormaIcona f = formaIconaVelto(lato);
        // Outside the rounded tile the panel shows through.
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(png.pixel(lato - 1, lato - 1)), 0);
        for (const Rettangolo& r : f.punti)
            EXPECT_LE(distanza(png.pixel(int(r.x + r.larghezza / 2), int(r.y + r.altezza / 2)), qColore(f.inchiostro)),
                      40);
        // The paper between the mark and the tile's edge, and in the hollow of
        // the four dots once it is wider than a pixel.
        const int carta = int(f.punti[0].x / 2 + f.piastra.x / 2 + f.bordo / 2);
        EXPECT_LE(distanza(png.pixel(lato / 2, carta), qColore(f.fondo)), 40);
        if (lato >= 32) {
            EXPECT_LE(distanza(png.pixel(lato / 2, lato / 2), qColore(f.fondo)), 40);
        }
    }

    // The scalable file, read by Qt's own SVG reader, draws what the window draws.
    QImageReader lettore(QString::fromStdString((tema / "scalable/apps/com.zelk.velto.svg").string()));
    lettore.setScaledSize(QSize(256, 256));
    const QImage svg = lettore.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(svg.isNull()) << lettore.errorString().toStdString();
    const QImage disegnata = immagineIconaVelto(256).convertToFormat(QImage::Format_ARGB32);
    int diverse = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) diverse += distanza(svg.pixel(x, y), QColor::fromRgba(disegnata.pixel(x, y))) > 60;
    EXPECT_LT(diverse, 256 * 256 / 200) << "beyond the edges' smoothing";

    // A theme folder that cannot be made is said, not passed over.
    scriviFile(tema / "un-file", "x");
    EXPECT_FALSE(scriviIconeVelto(tema / "un-file"));
}

}  // namespace
}  // namespace velto::prova
