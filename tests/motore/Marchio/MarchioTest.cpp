/*
 * Checks the mark of four dots and a star: its geometry, its colours over time and the history
 * that drives them. A history is a list of steps, each a mood with the time it began;
 * coloriMarchio works out the colours at an instant from the newest step and what came before it.
 * marchioInMoto tells whether the mark still needs redrawing. StoriaMarchio builds such a list
 * from the starts and ends of work, analysis and measuring, and later brings a finished mood back
 * to rest. Times are plain seconds passed in, so no test waits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Marchio/Marchio.h"
#include "motore/Marchio/StoriaMarchio.h"

namespace velto {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// A rest that began long ago, so its own passage is over at every instant used here.
const TappaMarchio fermoAntico{UmoreMarchio::fermo(), moltoTempoFa};
const AmbienteMarchio chiaro{Schema::chiaro, false};

// Goes from a to b as f grows. The arguments are swapped because mescolaColori takes first the
// colour that the fraction weighs.
Colore verso(const Colore& a, const Colore& b, double f) { return mescolaColori(b, a, f); }

::testing::AssertionResult vicino(const Colore& a, const Colore& b, double tolleranza = 0.004) {
    // Compares channel by channel, since eased colours seldom match to the last bit; settled
    // colours are compared exactly elsewhere.
    if (std::abs(a.r - b.r) <= tolleranza && std::abs(a.g - b.g) <= tolleranza && std::abs(a.b - b.b) <= tolleranza)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") invece di (" << b.r << ", "
                                         << b.g << ", " << b.b << ")";
}

// The colours at t with the last step as the current one. The history must not be empty, or size()
// - 1 would wrap round.
StatoMarchio a(const std::vector<TappaMarchio>& storia, double t, const AmbienteMarchio& amb = chiaro) {
    return coloriMarchio(storia, storia.size() - 1, t, amb);
}

TEST(DisponiPuntiMarchio, QuattroCerchiCheSiSovrappongono) {
    const auto q = disponiPuntiMarchio(40, 0.6);
    // The centres are 20 apart. Half of that, 10, and half the swell, 0.3, are the legs of a right
    // triangle whose long side is the radius: the root of 100.09, about 10.0045.
    const double r = std::sqrt(0.09 + 100);
    EXPECT_NEAR(q[0].larghezza, 2 * r, 1e-12);
    EXPECT_NEAR(q[0].x, 10 - r, 1e-12);
    EXPECT_NEAR(q[1].x, 30 - r, 1e-12);
    EXPECT_NEAR(q[2].y, 30 - r, 1e-12);
    // Dots are numbered by rows: 0 and 1 on top, 2 and 3 below. Clockwise is therefore 0, 1, 3, 2,
    // the order the tests on colours and bounces rely on.
    EXPECT_NEAR(q[3].x, q[1].x, 1e-12);
    // Neighbours share a chord as long as the swell.
    const double meta = (q[1].x + r - (q[0].x + r)) / 2;
    EXPECT_NEAR(2 * std::sqrt(r * r - meta * meta), 0.6, 1e-9);
}

TEST(Stellina, PunteAUnQuartoDalCentroENelQuadratoCentrato) {
    const TracciatoStellina s = stellina({10, 0, 80, 40});   // a 40 × 40 square centred in it
    // The square runs from x 30 to 70, so its centre is (50, 20) and the points lie 10 away, a
    // quarter of 40. The path starts at the top, goes right, then down, and the fourth curve ends
    // where it began.
    EXPECT_DOUBLE_EQ(s.inizio.x, 30 + 20 - 0);
    EXPECT_DOUBLE_EQ(s.inizio.y, 10);
    EXPECT_DOUBLE_EQ(s.curve[0][2].x, 60);
    EXPECT_DOUBLE_EQ(s.curve[1][2].y, 30);
    EXPECT_DOUBLE_EQ(s.curve[3][2].x, s.inizio.x);
}

TEST(ColoriMarchio, ARiposoInchiostroEStellaInvisibile) {
    const StatoMarchio s = a({fermoAntico}, 0);
    for (const Colore& c : s.punti) EXPECT_EQ(c, Inchiostri::per(Schema::chiaro).inchiostro);
    EXPECT_EQ(s.e, 0);
    EXPECT_FALSE(marchioInMoto({fermoAntico}, 0, {false, true, std::nullopt, nan}));
}

// The head takes half a second per dot, so at 1.3 s it is at 2.6, on the third dot of the round.
// Dot 1 was left 0.6 of a step ago and is fading over 0.85 of a step; dot 0 has finished fading,
// and dot 2 hasn't been reached.
TEST(ColoriMarchio, IlGiroVerdeAvanzaInSensoOrario) {
    const std::vector<TappaMarchio> storia{{UmoreMarchio::lavora(TintaMarchio::verde), 0}};
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    const Colore T = k.verde, P = tintaPallida(TintaMarchio::verde, chiaro);
    StatoMarchio s = a(storia, 0.3);
    EXPECT_TRUE(vicino(s.punti[0], T)) << "the head at f = 0.6 is already full";
    for (int i : {1, 2, 3}) EXPECT_TRUE(vicino(s.punti[std::size_t(i)], k.inchiostro));
    s = a(storia, 1.3);
    EXPECT_TRUE(vicino(s.punti[0], P));
    EXPECT_TRUE(vicino(s.punti[1], verso(T, P, morbida(0.6 / 0.85))));
    EXPECT_TRUE(vicino(s.punti[3], T)) << "the head: bottom right";
    EXPECT_TRUE(vicino(s.punti[2], k.inchiostro));
    EXPECT_EQ(s.e, 0);
    // Work has no end of its own, so the mark still moves after 100 s.
    EXPECT_TRUE(marchioInMoto(storia, 100, {false, true, std::nullopt, nan}));
}

// Finishing after work takes 1.54 s from second 10: at 10.5 the dots are near the full tint, and
// from 11.54 they hold the pale one.
TEST(ColoriMarchio, FattoDopoLavoroLampeggiaEPoiResta) {
    const std::vector<TappaMarchio> storia{{UmoreMarchio::lavora(TintaMarchio::blu), 0},
                                           {UmoreMarchio::fatto(TintaMarchio::blu), 10}};
    const Colore T = bluVivo(Schema::chiaro), P = tintaPallida(TintaMarchio::blu, chiaro);
    for (const Colore& c : a(storia, 10.5).punti) EXPECT_TRUE(vicino(c, T, 0.05));
    for (double t : {11.54, 20.0}) {
        const StatoMarchio s = a(storia, t);
        for (const Colore& c : s.punti) EXPECT_TRUE(vicino(c, P, 1e-6));
        EXPECT_EQ(s.stella, T);
        EXPECT_EQ(s.e, 1);
    }
    EXPECT_DOUBLE_EQ(durataPassaggio(storia), 1.54);
    EXPECT_TRUE(marchioInMoto(storia, 11.5, {false, true, std::nullopt, nan}));
    // The third value matches the time the newest step began, which stops the movement early,
    // although the passage would run to 11.54.
    EXPECT_FALSE(marchioInMoto(storia, 11.5, {false, true, std::nullopt, 10})) << "its end was seen";
    EXPECT_FALSE(marchioInMoto(storia, 11.6, {false, true, std::nullopt, nan}));
    EXPECT_FALSE(marchioInMoto(storia, 11.5, {true, true, std::nullopt, nan})) << "a frozen mark never moves";
    EXPECT_FALSE(marchioInMoto(storia, 11.5, {false, false, std::nullopt, nan})) << "nor one out of sight";
}

TEST(ColoriMarchio, PassaggiDi07Secondi) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    // Coming from rest there is no flash: the dots go straight from ink to the pale tint in 0.7 s.
    const std::vector<TappaMarchio> fatto{fermoAntico, {UmoreMarchio::fatto(TintaMarchio::arancio), 0}};
    EXPECT_TRUE(vicino(a(fatto, 0).punti[0], k.inchiostro));
    EXPECT_EQ(a(fatto, 0.7).punti[0], tintaPallida(TintaMarchio::arancio, chiaro));
    EXPECT_EQ(a(fatto, 0.7).stella, k.segnale);
    // Back to rest: the star keeps its tint while it fades.
    std::vector<TappaMarchio> riposo = fatto;
    riposo.push_back({UmoreMarchio::fermo(), 5});
    // 5.35 is halfway through the 0.7 s passage that starts at 5, hence the 0.5 below.
    const StatoMarchio mezzo = a(riposo, 5.35);
    EXPECT_EQ(mezzo.stella, k.segnale);
    EXPECT_NEAR(mezzo.e, 0.5, 1e-9);
    EXPECT_EQ(a(riposo, 5.7).punti[3], k.inchiostro);
    // Working right after a finished mood: the star fades out first, the dots wait 0.6 s.
    std::vector<TappaMarchio> dinuovo = fatto;
    dinuovo.push_back({UmoreMarchio::lavora(TintaMarchio::verde), 5});
    // At 5.55 the 0.6 s wait isn't over, so the dots must still have the orange of the finished
    // mood.
    const StatoMarchio presto = a(dinuovo, 5.55);
    EXPECT_EQ(presto.punti[0], tintaPallida(TintaMarchio::arancio, chiaro));
    EXPECT_GT(presto.e, 0);
    EXPECT_LT(presto.e, 0.01);
    // A moment before the newest step shows the previous one as it stood when it began.
    EXPECT_EQ(a(dinuovo, 4).punti[0], a(fatto, 5).punti[0]);
}

TEST(ColoriMarchio, SuVetroLaTintaPallidaEPiuForte) {
    const Inchiostri k = Inchiostri::per(Schema::scuro);
    // On glass 55% of the green goes over the background. The last check writes the blend out by
    // hand, so a change in the blend itself would show too.
    const Colore atteso = mescolaColoriDispositivo(k.verde, k.fondo, 0.55);
    EXPECT_EQ(tintaPallida(TintaMarchio::verde, {Schema::scuro, true}), atteso);
    EXPECT_NEAR(atteso.g, k.fondo.g + 0.55 * (k.verde.g - k.fondo.g), 1e-12) << "the device blend is straight";
}

TEST(Saluto, RimbalzoOrarioEStellaFinoA144) {
    EXPECT_EQ(rimbalzoPunto(-1, 0), 1);
    EXPECT_EQ(rimbalzoPunto(nan, 0), 1);
    EXPECT_EQ(rimbalzoPunto(0.05, 3), 1) << "dot 3 waits 0.22 s";
    EXPECT_GT(rimbalzoPunto(0.3, 3), 1);
    EXPECT_EQ(rimbalzoPunto(0.33, 2), 1) << "dot 2 (bottom left) comes last, at 0.33 s";
    EXPECT_EQ(rimbalzoPunto(1.0, 0), 1);
    double massimo = 0;
    // The peak's instant isn't assumed: the curve is sampled every millisecond and its highest
    // value compared with 1.44.
    for (double l = 0; l < 1.5; l += 0.001) massimo = std::max(massimo, rimbalzoStella(l, false));
    EXPECT_NEAR(massimo, 1.44, 0.01);
    EXPECT_EQ(rimbalzoStella(0.7, true), 1) << "Reduce Motion scales nothing";
    EXPECT_NEAR(velaSaluto(0.45, true), 0.22, 1e-12);
    EXPECT_EQ(velaSaluto(0.45, false), 0);
    EXPECT_EQ(velaSaluto(0.95, true), 0);
}

// An ending activity can mark its finish while a lesser one goes on: work ends at 3 and shows
// green though the analysis is still running, and the analysis then finishes in orange at 4.
TEST(StoriaMarchio, CascataEFini) {
    StoriaMarchio m;
    m.cambiaLavora(true, 1);
    m.cambiaAnalizza(true, 2);
    EXPECT_EQ(m.storia().size(), 2u) << "working already outranks analysing";
    m.cambiaLavora(false, 3);
    EXPECT_EQ(m.storia().back().umore, UmoreMarchio::fatto(TintaMarchio::verde));
    m.cambiaAnalizza(false, 4);
    EXPECT_EQ(m.storia().back().umore, UmoreMarchio::fatto(TintaMarchio::arancio));
    EXPECT_DOUBLE_EQ(m.finitoAlle(), 4);

    StoriaMarchio n;
    n.cambiaAnalizza(true, 1);
    n.cambiaMisura(true, 2);
    n.cambiaMisura(false, 3);
    // Measuring leaves no finished mood here, because the analysis is still running and its orange
    // goes on.
    EXPECT_EQ(n.storia().back().umore, UmoreMarchio::lavora(TintaMarchio::arancio));
    n.cambiaMisura(true, 4);
    n.cambiaAnalizza(false, 5);
    EXPECT_EQ(n.storia().back().umore, UmoreMarchio::fatto(TintaMarchio::arancio)) << "whether or not measuring";
}

// The changes fall at 0, 1, 2, 3, 4 and 5. Keeping four steps leaves those from 2 on, so the front
// one began at 2, and no two neighbours have the same mood.
TEST(StoriaMarchio, SeiCambiDiFilaLascianoLeUltimeQuattro) {
    StoriaMarchio m;
    for (int i = 0; i < 3; ++i) {
        m.cambiaMisura(true, 2.0 * i);
        m.cambiaMisura(false, 2.0 * i + 1);
    }
    ASSERT_EQ(m.storia().size(), tappeMassime);
    EXPECT_DOUBLE_EQ(m.storia().front().dal, 2);
    for (std::size_t i = 1; i < m.storia().size(); ++i) EXPECT_FALSE(m.storia()[i].umore == m.storia()[i - 1].umore);
}

TEST(StoriaMarchio, IlFattoTornaARiposo) {
    StoriaMarchio m;
    m.cambiaLavora(true, 0);
    m.cambiaLavora(false, 10);
    // The passage that began at 10 lasts 1.54 s: 11 falls inside it and is refused, 12 falls after
    // it and brings rest.
    m.fermaSeFinito(11);
    EXPECT_TRUE(m.ultimoFatto()) << "one second after the end a new step changes nothing";
    m.fermaSeFinito(12);
    EXPECT_EQ(m.storia().back().umore, UmoreMarchio::fermo());
    m.cambiaMisura(true, 20);
    m.cambiaMisura(false, 21);
    // The rest step takes the time passed in. The later call finds rest already there and must not
    // move its start, or the passage would play again.
    m.scadenzaFatto(25.54);
    EXPECT_EQ(m.storia().back(), (TappaMarchio{UmoreMarchio::fermo(), 25.54}));
    m.scadenzaFatto(30);
    EXPECT_DOUBLE_EQ(m.storia().back().dal, 25.54) << "rest is appended once";
}

}  // namespace
}  // namespace velto
