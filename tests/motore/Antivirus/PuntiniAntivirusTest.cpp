// The arithmetic of the antivirus dot figures: the pulse, the dotted bar and
// the per-core row that wraps by whole runs.
#include "motore/Antivirus/PuntiniAntivirus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velto {
namespace {

TEST(PuntiniAntivirus, IlPallinoPulsaFraVuotoESegnale) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    EXPECT_DOUBLE_EQ(quotaPulsazione(0), 0.725);
    EXPECT_DOUBLE_EQ(quotaPulsazione(M_PI / 10), 1.0);
    EXPECT_DOUBLE_EQ(quotaPulsazione(std::numeric_limits<double>::quiet_NaN()), 0.725);
    // The share comes from a sine: equal to the last bit or two, not exactly.
    const auto vicini = [](const Colore& a, const Colore& b) {
        return std::abs(a.r - b.r) < 1e-12 && std::abs(a.g - b.g) < 1e-12 && std::abs(a.b - b.b) < 1e-12 && a.a == b.a;
    };
    EXPECT_TRUE(vicini(colorePallinoAntivirus(StatoPasso::adesso, M_PI / 10, k), mescolaColori(k.segnale, k.vuoto, 1.0)));
    EXPECT_TRUE(vicini(colorePallinoAntivirus(StatoPasso::adesso, 0, k), mescolaColori(k.segnale, k.vuoto, 0.725)));
    EXPECT_EQ(colorePallinoAntivirus(StatoPasso::dopo, 3, k), k.vuoto);
    EXPECT_EQ(colorePallinoAntivirus(StatoPasso::fatto, 3, k), k.verde);
}

TEST(PuntiniAntivirus, LaBarraAPuntini) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(puntiniInLarghezza(100), 8);
    EXPECT_EQ(puntiniInLarghezza(0), 1);
    EXPECT_EQ(puntiniInLarghezza(-50), 1);
    EXPECT_EQ(puntiniInLarghezza(nan), 1);
    EXPECT_EQ(puntiniInLarghezza(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(puntiniAccesi(8, 0.5), 4);
    EXPECT_EQ(puntiniAccesi(8, 1.7), 8);
    EXPECT_EQ(puntiniAccesi(8, -1), 0);
    EXPECT_EQ(puntiniAccesi(8, nan), 0);
}

TEST(PuntiniAntivirus, LaFilaDeiCoreVaACapoPerCorseIntere) {
    // 10 values of 4 dots, 150 points wide, 7 + 3.2: 15 fit, 12 kept, 4 rows.
    const FormaCoreInFila f = formaCoreInFila(150, 10, 4, 7, 3.2);
    EXPECT_EQ(f.colonne, 12);
    EXPECT_EQ(f.righe, 4);
    EXPECT_NEAR(f.altezza, 37.6, 1e-9);
    EXPECT_EQ(formaCoreInFila(2, 10, 4, 7, 3.2).colonne, 4) << "at least one run";
    EXPECT_EQ(formaCoreInFila(std::numeric_limits<double>::infinity(), 10, 4, 7, 3.2).colonne, 64);
    EXPECT_NEAR(idealeCoreInFila(10, 4, 7, 3.2), 40 * 10.2 - 3.2, 1e-9);
    EXPECT_NEAR(idealeCoreInFila(20, 4, 7, 3.2), 64 * 10.2 - 3.2, 1e-9);
    EXPECT_DOUBLE_EQ(accesiDelValore(0.375, 4, true), 1.5);
    EXPECT_DOUBLE_EQ(accesiDelValore(0.375, 4, false), 0);
    EXPECT_DOUBLE_EQ(accesiDelValore(1, 4, true), 4);
}

}  // namespace
}  // namespace velto
