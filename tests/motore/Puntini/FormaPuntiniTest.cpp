/*
 * Checks the arithmetic that fits a count of dots into a width: an elastic grid, equal columns and
 * a two-row strip. The grid cases share a helper that fixes the dot at 6 and the gap at 3, so a
 * step is 9 and n dots in line take 9n − 3. A shape is asked both for its fit to a width and for
 * its measured size, and the two have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Puntini/FormaPuntini.h"

namespace velto {
namespace {

FormaPuntini forma(int totale, std::optional<int> ideali = std::nullopt, double crescita = 1,
                   std::optional<int> massimo = std::nullopt) {
    return FormaPuntini{totale, 6, 3, massimo, ideali, crescita};
}

TEST(GrigliaElastica, CasiNumericiDelleColonneEDelleAltezze) {
    // With no width proposed, 34 columns need 3 rows for 100 dots: 34 × 9 − 3 = 303 wide, 3 × 9 −
    // 3 = 24 tall. Proposing that 303 must give the same 34 columns back.
    const MisuraPunti naturale = forma(100).misuraPer(std::nullopt);
    EXPECT_DOUBLE_EQ(naturale.larghezza, 303);
    EXPECT_DOUBLE_EQ(naturale.altezza, 24);
    EXPECT_EQ(forma(100).adattaAllaLarghezza(303).colonne, 34);

    // The last column needs no gap after it: (90 + 3) / 9 = 10.3, so 10 columns, and 10 rows make
    // 87.
    EXPECT_EQ(forma(100).adattaAllaLarghezza(90).colonne, 10);
    EXPECT_DOUBLE_EQ(forma(100).misuraPer(90.0).altezza, 87);

    // Twenty ideal columns want 20 × 9 = 180, so 90 would halve the dots; the scale stops at 0.8
    // and columns are given up instead: (90 + 2.4) / 7.2 = 12.8, so 12.
    const Adattamento ideale = forma(100, 20, 2).adattaAllaLarghezza(90);
    EXPECT_DOUBLE_EQ(ideale.diametro, 4.8);
    EXPECT_DOUBLE_EQ(ideale.spazio, 2.4);
    EXPECT_EQ(ideale.colonne, 12);

    // A width of 0: one dot wide, `totale` rows tall.
    EXPECT_EQ(forma(7).adattaAllaLarghezza(0).colonne, 1);
    EXPECT_DOUBLE_EQ(forma(7).misuraPer(0.0).altezza, 9 * 7 - 3);
    EXPECT_DOUBLE_EQ(forma(0).misuraPer(200.0).altezza, 0);
}

TEST(GrigliaElastica, CrescitaVinceAncheSottoIlMinimoEIdealiRiempionoLaLarghezza) {
    EXPECT_DOUBLE_EQ(forma(100, 10, 0.5).adattaAllaLarghezza(900).diametro, 3);  // crescita below 0.8
    const Adattamento a = forma(100, 10, 3).adattaAllaLarghezza(180);            // scale 2
    EXPECT_DOUBLE_EQ(a.diametro, 12);
    EXPECT_EQ(a.colonne, 10);
    EXPECT_DOUBLE_EQ(forma(100, 10, 3).misuraPer(std::nullopt).larghezza, 9 * 10 - 3);
    EXPECT_EQ(forma(100, std::nullopt, 1, 8).adattaAllaLarghezza(900).colonne, 8);
    EXPECT_EQ(forma(5).adattaAllaLarghezza(900).colonne, 5);  // never more than the dots
}

TEST(GrigliaElastica, LarghezzeEConteggiStraniNonRompono) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(forma(100).adattaAllaLarghezza(inf).colonne, 100);
    EXPECT_DOUBLE_EQ(forma(100).misuraPer(inf).larghezza, 303);  // infinite proposal: natural width
    EXPECT_EQ(forma(100).adattaAllaLarghezza(std::nan("")).colonne, 1);
    EXPECT_EQ(forma(100).adattaAllaLarghezza(-50).colonne, 1);
    EXPECT_EQ(forma(-4).adattaAllaLarghezza(300).colonne, 1);
    EXPECT_DOUBLE_EQ(forma(-4).misuraPer(300.0).altezza, 0);
    EXPECT_EQ(forma(10, 0).adattaAllaLarghezza(300).colonne, 10);
    EXPECT_EQ(forma(10, std::nullopt, 1, -3).adattaAllaLarghezza(300).colonne, 1);
    // Dot and gap of 0 make a step of 0, so the width cannot be divided by it; all 10 dots go on
    // one row.
    FormaPuntini nulla{10, 0, 0, std::nullopt, 4, 1};
    EXPECT_EQ(nulla.adattaAllaLarghezza(300).colonne, 10);
    EXPECT_DOUBLE_EQ(nulla.misuraPer(300.0).altezza, 0);
    // Converting a double beyond the int range is undefined in C++, so the quotient has to be
    // bounded by the dot count before it becomes an int.
    EXPECT_EQ(forma(std::numeric_limits<int>::max()).adattaAllaLarghezza(1e300).colonne,
              std::numeric_limits<int>::max());
}

TEST(ColonneUguali, LarghezzaDelleColonne) {
    // Two gaps of 8 leave 284 for three columns. The next two lines are the left edges of the
    // second and third; 205.3333 + 94.6667 closes at 300.
    EXPECT_NEAR(larghezzaColonna(300, 3, 8), 94.6667, 1e-4);
    EXPECT_NEAR(1 * (larghezzaColonna(300, 3, 8) + 8), 102.6667, 1e-4);
    EXPECT_NEAR(2 * (larghezzaColonna(300, 3, 8) + 8), 205.3333, 1e-4);
    EXPECT_DOUBLE_EQ(larghezzaColonna(10, 3, 8), 0);
    EXPECT_DOUBLE_EQ(larghezzaColonna(300, 0, 8), 0);
}

TEST(FileRete, DiametroAltezzaELarghezzaIdeale) {
    // Dots sit 1.4 diameters apart, so 20 of them span 19 × 1.4 + 1 = 27.6 diameters, and two rows
    // span 2.4. The diameter is kept between 4 and 9, with NaN falling to 4.
    EXPECT_NEAR(diametroFileRete(200, 20), 200 / 27.6, 1e-12);
    EXPECT_NEAR(altezzaFileRete(200, 20), 17.39, 5e-3);
    EXPECT_DOUBLE_EQ(diametroFileRete(40, 20), 4);
    EXPECT_DOUBLE_EQ(diametroFileRete(1e9, 20), 9);
    EXPECT_DOUBLE_EQ(larghezzaIdealeFileRete(20), 12.6 * 20 - 3.6);
    EXPECT_DOUBLE_EQ(diametroFileRete(0, 0), 4);
    EXPECT_DOUBLE_EQ(diametroFileRete(std::nan(""), 5), 4);
    EXPECT_DOUBLE_EQ(diametroFileRete(INFINITY, 5), 9);
    EXPECT_DOUBLE_EQ(larghezzaIdealeFileRete(0), 0);
}

}  // namespace
}  // namespace velto
