/*
 * Pins down the window geometry with worked rectangles, written as x, y, width, height with y
 * growing downwards. The maximum size worked out from the visible area is the same kind of value
 * that the shrinking and enlarging tests take as input, and the frame remembered when enlarging is
 * what brings the window back. The other tests fix the edges of the drag band, the buttons'
 * corner, the side panel's place and the text form of a saved frame.
 */
#include "motore/Finestra/Geometria.h"

#include <gtest/gtest.h>

#include "motore/Finestra/CorniceRicordata.h"

namespace velto {
namespace {

const Dimensione minima{1080, 780};

TEST(GrandezzaMassima, SchermiDellaProva) {
    // 0.7 × 1440 = 1008 and 0.7 × 875 = 612.5 are below the minimum.
    EXPECT_EQ(grandezzaMassima({0, 25, 1440, 875}, minima), (Dimensione{1080, 780}));
    // 0.7 × 2560 = 1792 and 0.7 × 1125 = 787.5, which rounds up.
    EXPECT_EQ(grandezzaMassima({0, 0, 2560, 1125}, minima), (Dimensione{1792, 788}));
}

TEST(GrandezzaMassima, RestringeTenendoAngoloInAltoASinistra) {
    const Dimensione massima{1792, 788};
    // Each side is cut on its own: 1800 goes down to 1792, while 780 is already under 788 and
    // stays.
    const auto nuova = cornicePerMassimo({100, 50, 1800, 780}, massima);
    ASSERT_TRUE(nuova);
    EXPECT_EQ(*nuova, (Rettangolo{100, 50, 1792, 780}));
    // An empty result means no resize is needed; here the width is over by 0.4.
    EXPECT_FALSE(cornicePerMassimo({100, 50, 1792.4, 788}, massima)) << "within half a point";
    EXPECT_EQ(*cornicePerMassimo({0, 0, 1200, 820}, {1080, 780}), (Rettangolo{0, 0, 1080, 780}));
}

TEST(Ingrandimento, AndataERitorno) {
    const Rettangolo visibile{0, 0, 2560, 1125};
    const Dimensione massima{1792, 788};
    const Rettangolo iniziale{600, 200, 1200, 700};
    const auto su = ingrandimento(iniziale, massima, visibile, std::nullopt);
    EXPECT_EQ(su.primaDiIngrandire, iniziale);
    // The centre is kept: 600 + 1200/2 = 1200 and 200 + 700/2 = 550, so the corner is 1200 − 896 =
    // 304 and 550 − 394 = 156.
    EXPECT_EQ(su.meta, (Rettangolo{304, 156, 1792, 788}));
    // Handing back the remembered frame turns the same call into the way down, which also clears
    // the memory so that the next call enlarges again.
    const auto giu = ingrandimento(su.meta, massima, visibile, su.primaDiIngrandire);
    EXPECT_EQ(giu.meta, iniziale);
    EXPECT_FALSE(giu.primaDiIngrandire);
    // Already at the maximum with nothing remembered: 1200 × 820 around the centre.
    const auto predefinita = ingrandimento(su.meta, massima, visibile, std::nullopt);
    EXPECT_EQ(predefinita.meta, (Rettangolo{600, 140, 1200, 820}));
}

TEST(Ingrandimento, RestaDentroIlVisibile) {
    // Keeping the centre (2400, 1250) would put the right edge at 3296 and the bottom at 1644, so
    // the frame is pushed back inside the visible area.
    const auto su = ingrandimento({1800, 900, 1200, 700}, {1792, 788}, {0, 25, 2560, 1100}, std::nullopt);
    EXPECT_EQ(su.meta.destra(), 2560);
    EXPECT_EQ(su.meta.basso(), 1125);
}

TEST(FasciaTrascina, ColonnaAltaEBandaSottile) {
    // The band is 132 high for x below 294 and 42 high from there on, both heights included; a
    // negative x is outside.
    EXPECT_TRUE(fasciaPrende(293, 132, 1200));
    EXPECT_FALSE(fasciaPrende(294, 43, 1200));
    EXPECT_TRUE(fasciaPrende(294, 42, 1200));
    EXPECT_FALSE(fasciaPrende(10, 133, 1200));
    EXPECT_FALSE(fasciaPrende(-1, 5, 1200));
}

TEST(Pulsanti, AngoloDeiPulsanti) {
    // The corner ends before x = 120 and y = 56, and either flag hides the buttons even with the
    // pointer inside it.
    EXPECT_TRUE(mostraPulsanti(false, false, 119, 55));
    EXPECT_FALSE(mostraPulsanti(false, false, 120, 10));
    EXPECT_FALSE(mostraPulsanti(false, false, 10, 56));
    EXPECT_FALSE(mostraPulsanti(false, true, 10, 10));
    EXPECT_FALSE(mostraPulsanti(true, false, 10, 10));
}

TEST(Maschera, Raggio42) {
    const auto m = mascheraArrotondata(42);
    EXPECT_EQ(m.lato, 134);
    // Two borders of 66 leave 2 in the middle of the side of 134.
    EXPECT_EQ(m.bordo, 66);
}

TEST(Pannello, BordoDestroDelloSchermo) {
    // A screen ending at x = 1512 whose visible area is 1000 high.
    EXPECT_EQ(corniceDelPannello({0, 0, 1512, 982}, {0, 24, 1512, 1000}), (Rettangolo{1010, 24, 502, 1000}));
    // The content starts at 294 and keeps 8 from the other edges: 1200 − 294 − 8 = 898 and 820 −
    // 16 = 804.
    EXPECT_EQ(rettangoloPannelloContenuto(1200, 820), (Rettangolo{294, 8, 898, 804}));
}

TEST(Pannello, NonCopreLIconaDelVassoio) {
    // A 1600 × 1000 screen whose tray reserves no room: the visible area is the whole screen.
    const Rettangolo schermo{0, 0, 1600, 1000};
    struct Caso {
        const char* dove;
        std::optional<Rettangolo> icona;
        Rettangolo atteso;
    };
    // An icon in the panel's column, which starts at 1600 − 502 = 1098, takes away the strip it
    // stands in: one ending at y = 2 + 24 = 26 moves the panel's top there, one starting at 972
    // ends the panel there. An empty icon rectangle counts as no icon.
    for (const Caso& c : {
             Caso{"no icon", std::nullopt, {1098, 0, 502, 1000}},
             Caso{"icon in a top bar", Rettangolo{1576, 2, 24, 24}, {1098, 26, 502, 974}},
             Caso{"icon in a bottom bar", Rettangolo{1570, 972, 24, 28}, {1098, 0, 502, 972}},
             Caso{"icon left of the panel's column", Rettangolo{20, 2, 24, 24}, {1098, 0, 502, 1000}},
             Caso{"icon not yet placed", Rettangolo{0, 0, 0, 0}, {1098, 0, 502, 1000}},
         }) {
        SCOPED_TRACE(c.dove);
        EXPECT_EQ(corniceDelPannello(schermo, schermo, c.icona), c.atteso);
    }
    // A window too small for the margins gives zero sizes, not negative ones.
    EXPECT_EQ(rettangoloPannelloContenuto(100, 10), (Rettangolo{294, 8, 0, 0}));
}

TEST(Finestra, AngoloInVistaSuUnoSchermoPiuPiccolo) {
    const Rettangolo visibile{0, 28, 1024, 672};
    struct Caso {
        const char* dove;
        Rettangolo cornice, attesa;
    };
    // The size is kept even when it exceeds the screen; just the corner is brought in, to x from 0
    // to 1023 and y from 28 to 699, so at least one point of it stays in view.
    for (const Caso& c : {
             Caso{"centred on a smaller screen", {-28, -12, 1080, 780}, {0, 28, 1080, 780}},
             Caso{"already in view", {10, 40, 1080, 780}, {10, 40, 1080, 780}},
             Caso{"left beyond the right edge", {2000, 900, 1080, 780}, {1023, 699, 1080, 780}},
         }) {
        SCOPED_TRACE(c.dove);
        EXPECT_EQ(angoloInVista(c.cornice, visibile), c.attesa);
    }
}

TEST(CorniceRicordata, ScrittaERilettaEValoriRotti) {
    const Rettangolo r{12, 34, 1200, 820};
    EXPECT_EQ(leggiCornice(scriviCornice(r)), r);
    // Wrong field counts, words, sizes of zero or less, and values that are not finite or are far
    // too large all give no frame.
    for (const char* rotto : {"", "1 2 3", "1 2 3 4 5", "a b c d", "0 0 0 820", "0 0 -5 5", "nan 0 10 10",
                              "1e300 0 10 10", "0 0 inf 10"})
        EXPECT_FALSE(leggiCornice(rotto)) << rotto;
}

}  // namespace
}  // namespace velto
