/*
 * Draws gallery views and compares single pixels with the colours expected there, in the light and
 * in the dark scheme. A parameterised fixture finds a view by name, photographs it and supplies
 * the palette of the scheme under test; the tests then turn dot and glyph positions into points of
 * the picture. Those positions repeat the sizes and gaps used to build the views, so they must
 * change together. A separate test writes the whole gallery to a temporary folder and reads the
 * files back.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <map>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/Galleria.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/Sonde.h"
#include "motore/Puntini/FormaPuntini.h"
#include "motore/Puntini/PianoPuntini.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

// Kept as a double so the coordinates built on it stay fractional points.
constexpr double m = margineGalleria;

class Galleria : public ::testing::TestWithParam<Schema> {
protected:
    // Runs before each test, because no widget can be created without an application.
    void SetUp() override { appDiProva(); }
    // Builds the whole list but runs the factory of the matching entry alone, with the same width
    // and wait the file writer uses. An unknown name records a failure and returns a null image.
    QImage foto(const QString& nome) {
        for (const VoceGalleria& v : vociGalleria())
            if (v.nome == nome) return fotografa(v.crea(), GetParam(), v.larghezza, scalaGalleria, v.attesaMs);
        ADD_FAILURE() << "nessuna voce " << nome.toStdString();
        return {};
    }
    // Expected colours come from the same palette the views use, so a new shade needs no change
    // here, while a wrong position or mix still fails.
    Inchiostri k() const { return Inchiostri::per(GetParam()); }
};

TEST(GalleriaFile, OgniVistaScriveIlSuoPngChiaroEScuro) {
    appDiProva();
    CartellaTemporanea cartella;
    const auto scritti = scriviGalleria(cartella.percorso());
    // Two files per view, one for each scheme. A picture that could not be saved is absent from
    // the list and makes the count fall short.
    EXPECT_EQ(scritti.size(), vociGalleria().size() * 2);
    for (const auto& f : scritti) {
        const QImage i(QString::fromStdString(f.string()));
        EXPECT_FALSE(i.isNull()) << f;
        EXPECT_GT(i.width(), 2 * m) << f;
    }
}

// The matrix of 60 dots, 12 per row: pieni 23.5, mezzi 10, signal dot 40.
TEST_P(Galleria, CampoTavolozzaEZoneDiCopertura) {
    const QImage f = foto("campo-pieni-mezzi-cursore");
    // The centre of dot i at a pitch of 15 and a radius of 5. Dot 40 is in column 4 of row 3, so
    // it is sampled at (12 + 60 + 5, 12 + 45 + 5) = (77, 62).
    auto centro = [&](int i) { return pixelInPunti(f, m + 15 * (i % 12) + 5, m + 15 * (i / 12) + 5); };
    EXPECT_TRUE(coloreVicino(centro(0), k().inchiostro));
    EXPECT_TRUE(coloreVicino(centro(22), k().inchiostro));
    // 23.5 full dots leave half of dot 23, drawn as ink at 0.5 over the empty colour. The grey
    // then runs to 23.5 + 10 = 33.5, so dots 24 to 32 are whole and dot 33 is half again.
    EXPECT_TRUE(coloreVicino(centro(23), sovrapposto(k().vuoto, k().inchiostro, 0.5)));
    EXPECT_TRUE(coloreVicino(centro(24), k().grigio));
    EXPECT_TRUE(coloreVicino(centro(32), k().grigio));
    EXPECT_TRUE(coloreVicino(centro(33), sovrapposto(k().vuoto, k().grigio, 0.5)));
    EXPECT_TRUE(coloreVicino(centro(34), k().vuoto));
    EXPECT_TRUE(coloreVicino(centro(40), k().segnale));
    EXPECT_TRUE(coloreVicino(centro(59), k().vuoto));
    EXPECT_TRUE(coloreVicino(pixelInPunti(f, m + 12.5, m + 5), k().fondo));  // the gap between dots
    // (24 + 175) points at scale 2 give 398 pixels: no gap follows the last column.
    EXPECT_EQ(f.width(), int((2 * m + 12 * 15 - 5) * scalaGalleria));
}

TEST_P(Galleria, PittogrammiInchiostroEIntagli) {
    const QImage f = foto("pittogrammi");
    struct Sonda {
        Pittogramma::Tipo tipo;
        double x, y;
        bool inchiostro;
    };
    using T = Pittogramma::Tipo;
    // Coordinates are in units of half a point, doubled below to fit the 40 point pictogram.
    // Probes with false fall in the cut-outs or outside the shape, so a hole that gets filled is
    // noticed too.
    const Sonda sonde[] = {
        {T::mouse, 10, 14, true},     {T::mouse, 10, 5, false},    {T::tastiera, 10, 15, true},
        {T::tastiera, 2.8, 8, false}, {T::tastiera, 10, 13.5, false}, {T::trackpad, 2, 10, true},
        {T::trackpad, 10, 10, false}, {T::cuffie, 10, 3, true},    {T::cuffie, 3, 15, true},
        {T::cuffie, 10, 11, false},   {T::webcam, 10, 3, true},    {T::webcam, 10, 8, false},
        {T::webcam, 10, 17.75, true}, {T::scheda, 10, 10, true},   {T::scheda, 5.5, 10, false},
        {T::scheda, 14.5, 10, false}, {T::spina, 7.5, 3, true},    {T::spina, 10, 3, false},
        {T::spina, 10, 10, true},     {T::spina, 10, 17, true},    {T::disco, 6, 10, true},
        {T::disco, 14.2, 13.2, false},
    };
    for (const Sonda& s : sonde) {
        // 52 is the 40 point pictogram plus the row's gap of 12. The value of the type serves as
        // its position, so the enum must keep the order of tuttiITipi.
        const double x0 = m + int(s.tipo) * 52.0;
        EXPECT_TRUE(coloreVicino(pixelInPunti(f, x0 + s.x * 2, m + s.y * 2), s.inchiostro ? k().inchiostro : k().fondo))
            << "tipo " << int(s.tipo) << " a (" << s.x << ", " << s.y << ")";
    }
}

TEST_P(Galleria, GlifiConIBuchiPariDispari) {
    const QImage f = foto("glifi");
    struct Sonda {
        VoceIndice voce;
        double x, y;
        bool inchiostro;
    };
    using V = VoceIndice;
    // Glyphs are 36 points wide, so these coordinates run from 0 to 18 and are doubled below. The
    // false probes check that inner shapes stay open and aren't filled over.
    const Sonda sonde[] = {
        {V::generale, 9, 9, true},    {V::generale, 2, 2, false},     {V::spazio, 5, 9, true},
        {V::spazio, 12.8, 9, false},  {V::sicurezza, 9, 8, true},     {V::prestazioni, 14.25, 3, true},
        {V::prestazioni, 3.75, 8, false}, {V::ai, 9, 4, true},        {V::ai, 5, 14, true},
        {V::ai, 5.6, 7.75, false},    {V::ai, 9, 7.75, false},        {V::ai, 12.4, 7.75, false},
        {V::disinstalla, 9, 5, true}, {V::disinstalla, 9, 9, false},  {V::servizi, 9, 2.6, true},
        {V::servizi, 9, 9, true},     {V::servizi, 9, 5, false},      {V::servizi, 13.9, 4.9, true},
        {V::rimedi, 9, 9, true},      {V::rimedi, 7.7, 7.7, false},   {V::rimedi, 10.3, 10.3, false},
        {V::privacy, 5, 9, true},     {V::privacy, 9, 9, false},      {V::impostazioni, 6, 6, true},
        {V::impostazioni, 12, 6, true}, {V::impostazioni, 12, 9, false},
    };
    for (const Sonda& s : sonde) {
        // Cells are 48 points apart, as in TavolaGlifi: the third one starts at 12 + 96 = 108.
        const double x0 = m + int(s.voce) * 48.0;
        EXPECT_TRUE(coloreVicino(pixelInPunti(f, x0 + s.x * 2, m + s.y * 2), s.inchiostro ? k().inchiostro : k().fondo))
            << "voce " << int(s.voce) << " a (" << s.x << ", " << s.y << ")";
    }
}

TEST_P(Galleria, PalliniColoriEStatoSpento) {
    const QImage f = foto("pallini");
    auto centro = [&](int i) { return pixelInPunti(f, m + 30 * i + 15, m + 15); };
    EXPECT_TRUE(coloreVicino(centro(0), k().vuoto));
    EXPECT_TRUE(coloreVicino(centro(1), mescolaColori(k().inchiostro, k().vuoto, 0.45)));
    EXPECT_TRUE(coloreVicino(centro(2), k().inchiostro));
    // The disabled dot is ink at 0.3 over the background, not over the colour of empty dots.
    EXPECT_TRUE(coloreVicino(centro(3), sovrapposto(k().fondo, k().inchiostro, 0.3)));
    EXPECT_TRUE(coloreVicino(pixelInPunti(f, m + 3, m + 3), k().fondo));  // the square around the dot is empty
}

TEST_P(Galleria, BatteriaVentiPercentoPerPunto) {
    const QImage f = foto("batteria");
    // Five dots of 5 points at a pitch of 7.5 measure 35; the row's gap of 16 brings the next
    // battery to 51.
    auto punto = [&](int batteria, int i) { return pixelInPunti(f, m + batteria * 51 + i * 7.5 + 2.5, m + 2.5); };
    EXPECT_TRUE(coloreVicino(punto(0, 0), k().segnale));
    EXPECT_TRUE(coloreVicino(punto(0, 1), k().vuoto));
    EXPECT_TRUE(coloreVicino(punto(1, 0), k().verde));
    // At 20 percent per dot, 21 percent is 1.05 dots: the first is whole and the second has just
    // 0.05 of green.
    EXPECT_TRUE(coloreVicino(punto(1, 1), sovrapposto(k().vuoto, k().verde, 0.05)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(coloreVicino(punto(2, i), k().vuoto));
        EXPECT_TRUE(coloreVicino(punto(3, i), k().verde));
    }
}

TEST_P(Galleria, FileReteScaricoInvioECursore) {
    const QImage f = foto("file-rete");
    // The diameter comes from the function for 20 dots in 200 points, so the probes follow it if
    // the result changes. Both rows and columns step by 1.4 diameters.
    const double d = diametroFileRete(200, 20), passo = 1.4 * d;
    auto punto = [&](int riga, int i) { return pixelInPunti(f, m + passo * i + d / 2, m + passo * riga + d / 2); };
    EXPECT_TRUE(coloreVicino(punto(0, 2), bluVivo(GetParam())));
    // A download of 3.5 fills dots 0 to 2 and half of dot 3. In the upload row 12 dots are full,
    // and the cursor at 14 stands apart from them.
    EXPECT_TRUE(coloreVicino(punto(0, 3), sovrapposto(k().vuoto, bluVivo(GetParam()), 0.5)));
    EXPECT_TRUE(coloreVicino(punto(0, 5), k().vuoto));
    EXPECT_TRUE(coloreVicino(punto(1, 3), bluProfondo(GetParam())));
    EXPECT_TRUE(coloreVicino(punto(1, 14), bluCursoreRete(GetParam())));
    EXPECT_TRUE(coloreVicino(punto(1, 15), k().vuoto));
}

TEST_P(Galleria, ColonnePuntiniDalBassoConCimaSegnale) {
    const QImage f = foto("colonne-puntini");
    // Dots count from the bottom, so j is turned over: j 0 is at 12 + 81 + 3 = 96 and j 9 at 15.
    // Columns are 18 points apart, 6 of dot and 12 of gap.
    auto punto = [&](int colonna, int j) { return pixelInPunti(f, m + colonna * 18 + 3, m + (9 - j) * 9 + 3); };
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(coloreVicino(punto(0, j), k().inchiostro));
    EXPECT_TRUE(coloreVicino(punto(0, 3), sovrapposto(k().vuoto, k().inchiostro, 0.5)));
    EXPECT_TRUE(coloreVicino(punto(0, 9), k().vuoto));
    // 0.95 of 10 dots: the top dot is half lit, and lit in the signal colour
    EXPECT_TRUE(coloreVicino(punto(1, 9), sovrapposto(k().vuoto, k().segnale, 0.5)));
    // The dot just under the top one keeps the ink, so the signal colour belongs to the top dot
    // alone.
    EXPECT_TRUE(coloreVicino(punto(1, 8), k().inchiostro));
}

TEST_P(Galleria, ScorreConSfumaturaSfumaIlFondoMentreAltroAttende) {
    const QImage f = foto("scorre-con-sfumatura");
    // Dot 0 of the first rows is ink; at the very bottom of the area it fades to the background.
    EXPECT_TRUE(coloreVicino(pixelInPunti(f, m + 9 + 4, m + 9 + 4), k().inchiostro));
    // The area is 160 points high, so this is two points above its lower edge, in the same column
    // as dot 0. The tolerance of 20 makes the check below stricter, since a colour merely close to
    // ink fails as well.
    const QColor basso = pixelInPunti(f, m + 9 + 4, m + 158);
    EXPECT_FALSE(coloreVicino(basso, k().inchiostro, 20));
}

// Runs every TEST_P of the fixture once per scheme and ends its name with the scheme, so a failure
// tells which palette it belongs to. The file test stays outside, as it already writes both.
INSTANTIATE_TEST_SUITE_P(ChiaroEScuro, Galleria, ::testing::Values(Schema::chiaro, Schema::scuro),
                         [](const ::testing::TestParamInfo<Schema>& p) { return p.param == Schema::scuro ? "scuro" : "chiaro"; });

}  // namespace
}  // namespace velto::prova
