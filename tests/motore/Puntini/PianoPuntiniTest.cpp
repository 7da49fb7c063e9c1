/*
 * Checks the drawing plans for dot figures: lists of coloured circles, in painting order, computed
 * from plain data, a palette and a time. A partly covered dot is an empty circle with a second,
 * translucent one over it, so the tests gather the circles at one place and look at their number,
 * order and opacity. Effects are checked apart from the plans, as intensities per dot. The plan
 * functions refill the vector they are given, which is why the tests reuse one and read it again
 * after each call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motore/Puntini/PianoPuntini.h"

namespace velto {
namespace {

const Inchiostri k = Inchiostri::per(Schema::chiaro);

// The fills of dot i in a plan: the circles whose square starts at its place.
std::vector<Riempimento> diPunto(const std::vector<Riempimento>& piano, const CampoPuntiniDati& c, int i) {
    std::vector<Riempimento> r;
    // Places are compared with ==, so they are computed as step times whole column or row; a sum
    // built up step by step could differ in the last bit.
    const double x = c.passo() * (i % c.colonne), y = c.passo() * (i / c.colonne);
    for (const auto& f : piano)
        if (f.x == x && f.y == y) r.push_back(f);
    return r;
}

TEST(CampoPuntini, DimensioniFisse) {
    CampoPuntiniDati c;
    // Seven dots in 3 columns need 3 rows, the last with one dot; with a step of 10 both sides are
    // 3 × 10 − 4 = 26.
    c.totale = 7, c.colonne = 3, c.diametro = 6, c.spazio = 4;
    EXPECT_DOUBLE_EQ(c.larghezza(), 26);
    EXPECT_DOUBLE_EQ(c.altezza(), 26);
    c.totale = 0;
    EXPECT_DOUBLE_EQ(c.altezza(), 0);
}

TEST(CampoPuntini, ZoneECopertureFrazionarie) {
    CampoPuntiniDati c;
    // The zones follow one another: ink covers 0 to 3.5, half-tone 3.5 to 5.5. Dot 3 is therefore
    // half ink, dot 4 all grey, dot 5 half grey and dot 6 empty.
    c.totale = 10, c.colonne = 5, c.pieni = 3.5, c.mezzi = 2;
    std::vector<Riempimento> piano;
    pianoCampo(c, k, piano);
    // Captures by reference, so after the data change and the plan is refilled below, the same
    // lambda reads the new circles.
    auto p = [&](int i) { return diPunto(piano, c, i); };
    ASSERT_EQ(p(0).size(), 1u);
    EXPECT_EQ(p(0)[0].colore, k.inchiostro);
    ASSERT_EQ(p(3).size(), 2u);  // empty, then ink at 0.5
    EXPECT_EQ(p(3)[0].colore, k.vuoto);
    EXPECT_EQ(p(3)[1].colore, k.inchiostro);
    EXPECT_DOUBLE_EQ(p(3)[1].opacita, 0.5);
    ASSERT_EQ(p(4).size(), 1u);
    EXPECT_EQ(p(4)[0].colore, k.grigio);
    ASSERT_EQ(p(5).size(), 2u);
    EXPECT_EQ(p(5)[1].colore, k.grigio);
    EXPECT_DOUBLE_EQ(p(5)[1].opacita, 0.5);
    ASSERT_EQ(p(6).size(), 1u);
    EXPECT_EQ(p(6)[0].colore, k.vuoto);

    // The cursor's dot gets a single circle in the signal colour, in place of its ink and not over
    // it.
    c.pieni = 2.5, c.mezzi = 0, c.cursore = 1;
    pianoCampo(c, k, piano);
    ASSERT_EQ(p(1).size(), 1u);
    EXPECT_EQ(p(1)[0].colore, k.segnale);
    EXPECT_DOUBLE_EQ(p(2)[1].opacita, 0.5);
}

TEST(CampoPuntini, EffettoCursoreEAttenuazione) {
    CampoPuntiniDati c;
    c.totale = 12, c.colonne = 4, c.effetto = Effetto::cursore, c.tempo = 0;
    EXPECT_DOUBLE_EQ(intensitaCampo(c.effetto, 0, 4, 3, 12, 0, std::nullopt), 1);
    for (int i = 1; i < 12; ++i) EXPECT_DOUBLE_EQ(intensitaCampo(c.effetto, i, 4, 3, 12, 0, std::nullopt), 0) << i;
    // The head moves 70 cells a second, so at 5/70 s it is on cell 5 and cell 4, just behind,
    // keeps 0.35. The added 1e-9 stops rounding from leaving the head one cell short.
    EXPECT_DOUBLE_EQ(intensitaCampo(c.effetto, 4, 4, 3, 12, 5 / 70.0 + 1e-9, std::nullopt), 0.35);
    EXPECT_EQ(testaCursore(13 / 70.0 + 1e-9, 12), 1);  // wraps
    EXPECT_EQ(testaCursore(std::nan(""), 12), 0);
    // The remainder may keep the sign of a negative time, so only its size is checked against the
    // 12 cells.
    for (double t : {1e300, -1e300}) EXPECT_LT(std::abs(testaCursore(t, 12)), 12);

    // The head on an empty dot: the empty ramp reaches index 24 (0.75), raggio's 32.
    std::vector<Riempimento> piano;
    pianoCampo(c, k, piano);
    // Built from the same data and palette as the plan, so colours can be compared exactly.
    // Entries 0 to 32 make 32 steps: full intensity damped to 0.75 lands on 0.75 × 32 = 24.
    const SfumatureCampo sf = sfumatureCampo(c, k);
    ASSERT_EQ(sf.vuoti.size(), 33u);
    EXPECT_EQ(sf.mezzi.size(), 1u);  // no half-tone dots: no ramp for them
    EXPECT_EQ(diPunto(piano, c, 0)[0].colore, sf.vuoti[24]);
    EXPECT_DOUBLE_EQ(attenuazione(Effetto::raggio), 1);
    EXPECT_DOUBLE_EQ(attenuazione(Effetto::onda), 0.75);
}

TEST(CampoPuntini, AndaturaSostituisceLEffetto) {
    for (int i = 0; i < 200; ++i) {
        // An Andatura takes over from the effect's own pattern: with a first value of 0 the dots
        // stay at or under 0.14, with 1 they reach at least 0.8, and a second value of 0 puts them
        // all out. The 1e-12 leaves room for rounding.
        EXPECT_LE(intensitaCampo(Effetto::onda, i, 20, 10, 200, 1.3, Andatura{0, 1}), 0.14 + 1e-12);
        EXPECT_GE(intensitaCampo(Effetto::grana, i, 20, 10, 200, 1.3, Andatura{1, 1}), 0.8 - 1e-12);
        EXPECT_DOUBLE_EQ(intensitaCampo(Effetto::raggio, i, 20, 10, 200, 1.3, Andatura{0.5, 0}), 0);
    }
    // With no effect chosen, even a full Andatura lights nothing.
    EXPECT_DOUBLE_EQ(intensitaCampo(Effetto::nessuno, 3, 20, 10, 200, 1.3, Andatura{1, 1}), 0);
}

TEST(CampoPuntini, RumoreStabileEGranaCheSiAccendeEntroDueSecondiEMezzo) {
    EXPECT_EQ(mescolaRumore(0), 0u);
    EXPECT_DOUBLE_EQ(rumore(5 * passoRumore), rumore(5 * passoRumore));
    for (int i = 0; i < 500; ++i) {
        // The index is widened to 64 unsigned bits before the product, so a large result wraps
        // around, which is defined, instead of overflowing an int.
        const double u = rumore(std::uint64_t(i) * passoRumore);
        EXPECT_GE(u, 0);
        EXPECT_LT(u, 1);
        EXPECT_DOUBLE_EQ(intensitaCampo(Effetto::grana, i, 10, 50, 500, 2.8, std::nullopt), 1);
    }
    // Each dot's noise value delays its lighting. Dot 0 draws 0, as the mixer maps 0 to 0, so it
    // is already fully lit at 0.4 s, while at 2.8 s all 500 are.
    EXPECT_DOUBLE_EQ(intensitaCampo(Effetto::grana, 0, 10, 50, 500, 0.4, std::nullopt), 1);  // u(0) = 0
}

TEST(CampoPuntini, TempiStraniNonRompono) {
    CampoPuntiniDati c;
    c.totale = 20, c.colonne = 5, c.pieni = std::nan(""), c.mezzi = 3;
    std::vector<Riempimento> piano;
    for (Effetto e : tuttiGliEffetti)
        for (double t : {std::nan(""), 1e300, -1e300, double(INFINITY)}) {
            c.effetto = e, c.tempo = t;
            pianoCampo(c, k, piano);
            // Each dot owes at least one circle whatever the time or the NaN count; partly covered
            // dots add a second, hence no exact number.
            EXPECT_GE(piano.size(), 20u);
        }
    // The vector still holds the last plan of the loop, so a negative count must empty it and not
    // merely return early.
    c.totale = -3;
    pianoCampo(c, k, piano);
    EXPECT_TRUE(piano.empty());
}

TEST(Effetto, TestiGrezziNellOrdine) {
    EXPECT_EQ(testoEffetto(Effetto::raggio), "raggio");
    EXPECT_EQ(effettoDaTesto("cursore"), Effetto::cursore);
    // The raw texts match letter for letter, capitals included; an unknown one gives no effect
    // instead of a default.
    EXPECT_EQ(effettoDaTesto("Onda"), std::nullopt);
    EXPECT_EQ(tuttiGliEffetti.front(), Effetto::nessuno);
}

TEST(ColonnaPuntini, RiempimentoDalBassoECimaSegnale) {
    ColonnaPuntiniDati c;
    c.punti = 10, c.valore = 0.35;
    std::vector<Riempimento> piano;
    pianoColonna(c, k, piano);
    // 0.35 of 10 dots is 3.5: three ink circles, two for the half dot and six empty ones make 11.
    ASSERT_EQ(piano.size(), 11u);
    const double passo = 9;
    // Rows are counted from the bottom while y grows downwards, so row 0 is at y = 81 and row 9 at
    // y = 0.
    auto aRiga = [&](int j) {
        std::vector<Riempimento> r;
        for (auto& f : piano)
            if (f.y == (9 - j) * passo) r.push_back(f);
        return r;
    };
    for (int j = 0; j < 3; ++j) EXPECT_EQ(aRiga(j)[0].colore, k.inchiostro);
    ASSERT_EQ(aRiga(3).size(), 2u);
    EXPECT_EQ(aRiga(3)[0].colore, k.vuoto);
    EXPECT_NEAR(aRiga(3)[1].opacita, 0.5, 1e-12);
    for (int j = 4; j < 10; ++j) EXPECT_EQ(aRiga(j)[0].colore, k.vuoto);
    EXPECT_DOUBLE_EQ(c.altezza(), 87);

    // Now 9.5 dots are covered, so the fill reaches the topmost dot, and only that one turns to
    // the signal colour. back() takes the circle painted last, the one over the empty base.
    c.valore = 0.95;
    pianoColonna(c, k, piano);
    EXPECT_EQ(aRiga(9).back().colore, k.segnale);
    EXPECT_EQ(aRiga(8).back().colore, k.inchiostro);

    c.punti = 0;
    pianoColonna(c, k, piano);
    EXPECT_TRUE(piano.empty());
}

TEST(ColonnaPuntini, IntensitaDegliEffetti) {
    // cursore: cell = row from the top × columns + index.
    EXPECT_DOUBLE_EQ(intensitaColonna(Effetto::cursore, 9, 10, 0, 4, 0), 1);
    EXPECT_DOUBLE_EQ(intensitaColonna(Effetto::cursore, 9, 10, 1, 4, 1 / 70.0 + 1e-9), 1);
    EXPECT_DOUBLE_EQ(intensitaColonna(Effetto::cursore, 9, 10, 0, 4, 1 / 70.0 + 1e-9), 0.35);
    // The sine is moved to the range 0 to 1 and then smoothed by s²(3 − 2s); here s is about 0.934
    // and the result about 0.987.
    const double s = std::sin(2.1 * 0.5) * 0.5 + 0.5;
    EXPECT_NEAR(intensitaColonna(Effetto::onda, 9, 10, 0, 1, 0.5), s * s * (3 - 2 * s), 1e-12);
}

TEST(Core, MedieArrotondateAMezziPunti) {
    std::vector<double> valori(12);
    for (int i = 0; i < 12; ++i) valori[i] = i / 11.0;
    const auto v = valoriCore(valori, 10, true, 8);
    ASSERT_EQ(v.size(), 6u);
    // Twelve values with room for 8 columns are averaged in pairs, giving 6. The first mean, 1/22,
    // is 0.45 dots of 10; rounded to the nearest half dot that is 0.5, stored as 0.05.
    EXPECT_DOUBLE_EQ(v[0], std::round(10 * (1 / 22.0) * 2) / 20);
    for (double x : valoriCore(valori, 10, false, 8)) EXPECT_EQ(x, 0);
    EXPECT_EQ(valoriCore(valori, 10, true, 0).size(), 1u);
}

TEST(Batteria, OgniPuntoVentiPercento) {
    EXPECT_DOUBLE_EQ(opacitaBatteria(20, 0), 1);
    EXPECT_DOUBLE_EQ(opacitaBatteria(20, 1), 0);
    EXPECT_EQ(coloreBatteria(20, k), k.segnale);
    EXPECT_EQ(coloreBatteria(21, k), k.verde);
    // Each of the five dots stands for 20 percent, so 21 fills the first and leaves the second (21
    // − 20) / 20 = 0.05. The colour changes after 20, not at it.
    EXPECT_NEAR(opacitaBatteria(21, 1), 0.05, 1e-12);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(opacitaBatteria(0, i), 0);
        EXPECT_DOUBLE_EQ(opacitaBatteria(100, i), 1);
    }
}

TEST(AlLavoro, OndaVerdeDaSinistraADestra) {
    EXPECT_DOUBLE_EQ(opacitaAlLavoro(0, 0), 0.15);
    // Dot 0 rises from 0.15 at time 0 to its peak at about 0.374 s; dot 3 is dimmer at that moment
    // because the wave reaches it later.
    EXPECT_NEAR(opacitaAlLavoro(M_PI / 8.4, 0), 1.0, 1e-12);
    EXPECT_LT(opacitaAlLavoro(M_PI / 8.4, 3), opacitaAlLavoro(M_PI / 8.4, 0));
}

TEST(FileRete, ScaricoAMetaECursore) {
    FileReteDati f;
    f.giu = 3.5, f.totale = 20, f.cursoreSu = 2;
    std::vector<Riempimento> piano;
    pianoFileRete(f, 200, Schema::chiaro, piano);
    const double d = 200 / 27.6;
    // Row 0 holds the download and row 1 the upload. Dots are 1.4 diameters apart, a factor that
    // is not exact in binary, so places are matched within 1e-9 here.
    auto a = [&](int riga, int i) {
        std::vector<Riempimento> r;
        for (auto& x : piano)
            if (std::abs(x.x - 1.4 * d * i) < 1e-9 && std::abs(x.y - riga * 1.4 * d) < 1e-9) r.push_back(x);
        return r;
    };
    EXPECT_EQ(a(0, 2).size(), 1u);
    EXPECT_EQ(a(0, 2)[0].colore, bluVivo(Schema::chiaro));
    ASSERT_EQ(a(0, 3).size(), 2u);
    EXPECT_EQ(a(0, 3)[0].colore, k.vuoto);
    EXPECT_DOUBLE_EQ(a(0, 3)[1].opacita, 0.5);
    EXPECT_EQ(a(0, 4)[0].colore, k.vuoto);
    EXPECT_EQ(a(1, 2)[0].colore, Colore::da8bit(0, 163, 255));
    EXPECT_DOUBLE_EQ(a(0, 0)[0].diametro, d);
}

}  // namespace
}  // namespace velto
