/*
 * Pins the numbers behind the dotted interface: palette inks, text contrast, colour mixing in
 * OKLab, shade lists and the choice of font. Expected values are literals or published figures, so
 * a changed constant or formula shows up here. The conversions to and from OKLab are checked first
 * against references and each other, then used to judge the mixes. Out-of-range and NaN input is
 * tested along with the normal cases, because the functions must still return a usable colour,
 * index or size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motore/Puntini/Colore.h"
#include "motore/Puntini/Contrasto.h"
#include "motore/Puntini/SceltaCarattere.h"

namespace velto {
namespace {

// Takes channels as 0 to 255 integers. The tolerance is far below one step, so a channel must be
// the exact n/255 and not merely round to it; alpha must be fully opaque.
void attesoColore(const Colore& c, int r, int g, int b) {
    EXPECT_NEAR(c.r * 255, r, 1e-9);
    EXPECT_NEAR(c.g * 255, g, 1e-9);
    EXPECT_NEAR(c.b * 255, b, 1e-9);
    EXPECT_EQ(c.a, 1.0);
}

TEST(Inchiostri, TavolozzeChiaraEScuraConINumeriEsatti) {
    const Inchiostri s = Inchiostri::per(Schema::scuro), c = Inchiostri::per(Schema::chiaro);
    attesoColore(s.fondo, 14, 14, 14);
    attesoColore(s.inchiostro, 243, 241, 236);
    attesoColore(s.grigio, 142, 139, 133);
    attesoColore(s.vuoto, 42, 41, 40);
    attesoColore(s.linea, 38, 37, 36);
    attesoColore(s.segnale, 255, 106, 61);
    attesoColore(s.verde, 59, 216, 143);
    attesoColore(c.fondo, 255, 255, 255);
    attesoColore(c.inchiostro, 20, 20, 20);
    attesoColore(c.grigio, 109, 106, 101);
    attesoColore(c.vuoto, 232, 230, 226);
    attesoColore(c.linea, 235, 233, 229);
    attesoColore(c.segnale, 219, 59, 13);
    attesoColore(c.verde, 16, 135, 82);
    attesoColore(bluVivo(Schema::scuro), 90, 162, 255);
    attesoColore(bluVivo(Schema::chiaro), 34, 114, 234);
    attesoColore(bluProfondo(Schema::scuro), 52, 96, 204);
    attesoColore(bluProfondo(Schema::chiaro), 20, 53, 126);
    attesoColore(rossoEsci(Schema::scuro), 255, 69, 58);
    attesoColore(rossoEsci(Schema::chiaro), 229, 55, 44);
}

// Published WCAG figures, and every ink that texts take against the scheme's
// background: body text needs 4.5:1 in both schemes.
TEST(Contrasto, RapportiPubblicatiEInchiostriDelleTavolozze) {
    const Colore bianco{1, 1, 1}, nero{0, 0, 0};
    EXPECT_NEAR(rapportoContrasto(bianco, nero), 21.0, 1e-9);
    // Swapping the two colours must not change the ratio: the lighter one is always the numerator,
    // (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(rapportoContrasto(nero, bianco), 21.0, 1e-9);
    EXPECT_NEAR(rapportoContrasto(Colore::da8bit(118, 118, 118), bianco), 4.54, 0.01);
    EXPECT_NEAR(rapportoContrasto(Colore::da8bit(126, 123, 118), bianco), 4.22, 0.01) << "the old grey, short of 4.5";
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        const Inchiostri k = Inchiostri::per(s);
        // Only inks used for text are held to the threshold; vuoto and linea are left out.
        for (const Colore& testo : {k.inchiostro, k.grigio, k.segnale, k.verde, bluVivo(s)})
            EXPECT_GE(rapportoContrasto(testo, k.fondo), contrastoTesto)
                << (s == Schema::scuro ? "dark " : "light ") << testo.r * 255 << "," << testo.g * 255 << ","
                << testo.b * 255;
    }
}

// Published OKLab values of the sRGB primaries and of white and black.
TEST(OKLab, ValoriDiRiferimentoPubblicati) {
    // The last field is the OKLab b, named bb because b is already the blue channel.
    struct Caso {
        double r, g, b, L, a, bb;
    };
    const Caso casi[] = {
        {1, 1, 1, 1.0, 0.0, 0.0},
        {0, 0, 0, 0.0, 0.0, 0.0},
        {1, 0, 0, 0.6279553606, 0.2248630684, 0.1258462985},
        {0, 1, 0, 0.8664396115, -0.2338875742, 0.1794984533},
        {0, 0, 1, 0.4520137184, -0.0324569841, -0.3115281477},
        {0, 1, 1, 0.9053992, -0.1494439, -0.0393981},
        {1, 0, 1, 0.7016738, 0.2745664, -0.1691560},
        {1, 1, 0, 0.9679827, -0.0713690, 0.1985698},
    };
    for (const Caso& c : casi) {
        const ValoreOKLab v = inOKLab(c.r, c.g, c.b);
        EXPECT_NEAR(v.L, c.L, 2e-4) << c.r << c.g << c.b;
        EXPECT_NEAR(v.a, c.a, 2e-4) << c.r << c.g << c.b;
        EXPECT_NEAR(v.b, c.bb, 2e-4) << c.r << c.g << c.b;
        // Converts back the computed value, not the table's, so this checks that the two functions
        // are inverses. That is why its tolerance can be tighter than the one against the
        // published figures.
        const Colore ritorno = daOKLab(v);
        EXPECT_NEAR(ritorno.r, c.r, 1e-6);
        EXPECT_NEAR(ritorno.g, c.g, 1e-6);
        EXPECT_NEAR(ritorno.b, c.b, 1e-6);
    }
}

TEST(Mescola, PercettivaAMetaNonELaMediaAritmetica) {
    const Colore nero{0, 0, 0, 1}, bianco{1, 1, 1, 1};
    // The first colour is the one reached at fraction 1, the second the one at 0.
    // mescolaPerAspetto takes them the other way round, start before end.
    const Colore mezzo = mescolaColori(bianco, nero, 0.5);
    // OKLab L = 0.5 is linear 0.125, encoded ≈ 0.3886 (about 99 of 255), well below 127.5.
    EXPECT_NEAR(mezzo.r, 0.38857, 1e-4);
    EXPECT_NEAR(mezzo.g, mezzo.r, 1e-6);
    EXPECT_NEAR(inOKLab(mezzo.r, mezzo.g, mezzo.b).L, 0.5, 1e-6);
    // With false the components are averaged directly, so the middle is 0.5 instead of the darker
    // perceptual one.
    const Colore diretto = mescolaPerAspetto(nero, bianco, false, 0.5);
    EXPECT_DOUBLE_EQ(diretto.r, 0.5);
}

TEST(Mescola, EstremiEFrazioniFuoriCampo) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    // Negative fractions clamp to 0 and NaN counts as 0, so each of these gives the second colour.
    for (double f : {0.0, -1.0, -0.0, std::nan("")}) {
        const Colore c = mescolaColori(k.segnale, k.vuoto, f);
        EXPECT_NEAR(c.r, k.vuoto.r, 1e-6) << f;
        EXPECT_NEAR(c.g, k.vuoto.g, 1e-6) << f;
        EXPECT_NEAR(c.b, k.vuoto.b, 1e-6) << f;
    }
    // Anything above 1, infinity included, clamps to 1 and gives the first colour.
    for (double f : {1.0, 7.0, double(INFINITY)}) {
        const Colore c = mescolaColori(k.segnale, k.vuoto, f);
        EXPECT_NEAR(c.r, k.segnale.r, 1e-6) << f;
        EXPECT_NEAR(c.b, k.segnale.b, 1e-6) << f;
    }
    // Alpha is interpolated directly.
    EXPECT_DOUBLE_EQ(mescolaPerAspetto({0, 0, 0, 0}, {1, 1, 1, 1}, true, 0.25).a, 0.25);
}

TEST(Mescola, IlPallinoAMetaStaTraVuotoEInchiostroPiuVicinoAlVuoto) {
    for (Schema s : {Schema::chiaro, Schema::scuro}) {
        const Inchiostri k = Inchiostri::per(s);
        const Colore m = mescolaColori(k.inchiostro, k.vuoto, 0.45);
        const double Lm = inOKLab(m.r, m.g, m.b).L, Lv = inOKLab(k.vuoto.r, k.vuoto.g, k.vuoto.b).L,
                     Li = inOKLab(k.inchiostro.r, k.inchiostro.g, k.inchiostro.b).L;
        // L moves linearly with the fraction, so 0.45 leaves the dot 45% of the way from vuoto and
        // 55% short of the ink. Absolute distances are needed below because the ink is darker than
        // vuoto in the light scheme and lighter in the dark one.
        EXPECT_NEAR(Lm, Lv + (Li - Lv) * 0.45, 1e-6);
        EXPECT_LT(std::abs(Lm - Lv), std::abs(Lm - Li));
    }
}

TEST(Sfumature, UnaSenzaEffettoTrentatreConEffettoSuiComponentiSRGB) {
    const Colore base{0.2, 0.4, 0.6, 1}, luce{1, 0, 0.2, 1};
    // Without the effect the light colour is ignored and the list holds just the base.
    EXPECT_EQ(preparaSfumature(base, luce, false), std::vector<Colore>{base});
    const auto lista = preparaSfumature(base, luce, true);
    ASSERT_EQ(lista.size(), 33u);
    EXPECT_EQ(lista.front(), base);
    EXPECT_NEAR(lista.back().r, 1, 1e-12);
    // Entry 16 of 0 to 32 is the exact middle: red 0.2 + 0.8 × 0.5 = 0.6, blue 0.6 - 0.4 × 0.5 =
    // 0.4. This mix is linear on the sRGB components, not perceptual.
    EXPECT_NEAR(lista[16].r, 0.6, 1e-12);
    EXPECT_NEAR(lista[16].b, 0.4, 1e-12);

    EXPECT_EQ(indiceSfumatura(1, 0.9), 0u);
    EXPECT_EQ(indiceSfumatura(33, 1), 32u);
    // The fraction is scaled by the last index, not by the count: 0.75 × 32 = 24.
    EXPECT_EQ(indiceSfumatura(33, 0.75), 24u);
    EXPECT_EQ(indiceSfumatura(33, 0.5 / 32), 1u);  // half away from zero
    // Whatever the fraction, the index must stay inside the list; NaN falls on the first shade.
    EXPECT_EQ(indiceSfumatura(33, -3), 0u);
    EXPECT_EQ(indiceSfumatura(33, 9), 32u);
    EXPECT_EQ(indiceSfumatura(33, std::nan("")), 0u);
}

TEST(Carattere, FacciaPropriaDa22PuntiSistemaRidottoSotto) {
    EXPECT_EQ(scegliCarattere("Bold", 22), (SceltaCarattere{true, "Jost-Bold", 22, PesoCarattere::grassetto}));
    // Just below 22 the face name is empty and the size shrinks, but the weight asked for is kept.
    EXPECT_EQ(scegliCarattere("Bold", 21.9), (SceltaCarattere{false, "", 20.5, PesoCarattere::grassetto}));
    // Medium has no weight of its own in the system font and falls back to regular.
    EXPECT_EQ(scegliCarattere("Medium", 12.5), (SceltaCarattere{false, "", 12, PesoCarattere::regolare}));
    EXPECT_EQ(scegliCarattere("Semi", 9), (SceltaCarattere{false, "", 10, PesoCarattere::semi}));
    EXPECT_EQ(scegliCarattere("bold", 12).peso, PesoCarattere::regolare);  // case-sensitive
    EXPECT_EQ(scegliCarattere("Semi", 30).faccia, "Jost-Semi");
    // The reduced sizes land on half points, so 12.5 and 13 both give 12, and they stop at a floor
    // of 10 that also catches negative sizes.
    const std::pair<double, double> ridotti[] = {{11, 10.5}, {12, 11.5}, {12.5, 12}, {13, 12}, {13.5, 12.5},
                                                 {14, 13},   {16, 15},   {17, 16},   {20, 19}, {21.9, 20.5},
                                                 {10, 10},   {2, 10},    {-5, 10}};
    for (auto [punti, atteso] : ridotti) EXPECT_DOUBLE_EQ(puntiDiSistema(punti), atteso) << punti;
    // Infinity passes the 22 point mark yet must not select the own face; NaN ends at the floor
    // size.
    EXPECT_FALSE(scegliCarattere("Bold", INFINITY).proprio);
    EXPECT_DOUBLE_EQ(scegliCarattere("Bold", std::nan("")).punti, 10);
}

}  // namespace
}  // namespace velto
