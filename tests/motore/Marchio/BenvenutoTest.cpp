/*
 * Checks the welcome animation as functions of time, without drawing anything. leggiTracciato
 * turns path text into commands, and the monogram's own path is measured through them.
 * quadroBenvenuto gives the whole picture for one instant, so the tests sample chosen seconds from
 * 0 to past the end, with and without reduced motion. The last tests cover what surrounds the
 * picture: the clock that supplies the instant, the frame that opens, the entrance of the content,
 * and the choice to show the welcome at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "motore/Marchio/Marchio.h"
#include "motore/Marchio/Monogramma.h"
#include "motore/Marchio/TempiBenvenuto.h"

namespace velto {
namespace {

using T = ComandoTracciato::Tipo;

TEST(Monogramma, LetturaDeiComandi) {
    EXPECT_EQ(leggiTracciato("M10 20L30 40Z"), (std::vector<ComandoTracciato>{{T::muovi, {10, 20}},
                                                                              {T::linea, {30, 40}},
                                                                              {T::chiudi, {}}}));
    // A minus sign ends the number before it and starts the next, so no separator is needed.
    EXPECT_EQ(leggiTracciato("M10-20"), (std::vector<ComandoTracciato>{{T::muovi, {10, -20}}}));
    // Numbers beyond what the command takes are dropped; they don't make a second line.
    EXPECT_EQ(leggiTracciato("L1 2 3 4"), (std::vector<ComandoTracciato>{{T::linea, {1, 2}}}));
    EXPECT_TRUE(leggiTracciato("C1 2 3 4").empty()) << "too few numbers draw nothing";
    EXPECT_EQ(leggiTracciato("C1,2,3,4,5,6"), (std::vector<ComandoTracciato>{{T::curva, {1, 2, 3, 4, 5, 6}}}));
}

// A damaged number is dropped alone and those after it move up. "M1x 2" is left with one number,
// too few for a move, and draws nothing.
TEST(Monogramma, NumeriGuastiSiPerdono) {
    // "1x" and "1.2.3" are not numbers; "l" is no command and spoils its number.
    EXPECT_TRUE(leggiTracciato("M1x 2").empty());
    EXPECT_TRUE(leggiTracciato("M1.2.3 4").empty());
    // "6l7" is read as one damaged number, so the move takes 5 and 8.
    EXPECT_EQ(leggiTracciato("M5 6l7 8"), (std::vector<ComandoTracciato>{{T::muovi, {5, 8}}}));
    // Here "7l" is lost and 5, 6, 8 remain; the move takes the first two.
    EXPECT_EQ(leggiTracciato("M5 6 7l 8"), (std::vector<ComandoTracciato>{{T::muovi, {5, 6}}}));
    EXPECT_TRUE(leggiTracciato("").empty());
    EXPECT_TRUE(leggiTracciato("--").empty());
}

TEST(Monogramma, IlNostroTracciatoEDrittoEComincia) {
    const auto& t = tracciatoMonogramma();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().tipo, T::muovi);
    double minY = 1e9, maxY = -1e9;
    // Numbers alternate x and y, so the odd places are the heights. A curve's control points are
    // counted too, not just the points it passes through.
    for (const auto& c : t)
        for (std::size_t i = 1; i < c.numeri.size(); i += 2) minY = std::min(minY, c.numeri[i]), maxY = std::max(maxY, c.numeri[i]);
    EXPECT_DOUBLE_EQ(minY, 0);
    EXPECT_DOUBLE_EQ(maxY, 25);
}

TEST(QuadroBenvenuto, AllInizioNienteSiVede) {
    const QuadroBenvenuto q = quadroBenvenuto(0, Schema::chiaro, false);
    for (const auto& p : q.punti) {
        EXPECT_EQ(p.scala, 0);
        EXPECT_EQ(p.opacita, 0);
    }
    EXPECT_EQ(q.opacitaStella, 0);
    EXPECT_FALSE(q.parolaVisibile);
    EXPECT_EQ(q.opacitaFirma, 0);
}

TEST(QuadroBenvenuto, ATreSecondiPuntiVerdePallidoEStella) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    // The pale green is 22% green over the background, mixed with the same device blend the frame
    // is expected to match.
    const Colore G = mescolaColoriDispositivo(k.verde, k.fondo, 0.22);
    const QuadroBenvenuto q = quadroBenvenuto(3.0, Schema::chiaro, false);
    for (const auto& p : q.punti) {
        EXPECT_NEAR(p.scala, 1, 0.01);
        EXPECT_EQ(p.opacita, 1);
        EXPECT_NEAR(p.colore.g, G.g, 0.01);
        EXPECT_NEAR(p.colore.r, G.r, 0.01);
    }
    EXPECT_GT(q.opacitaStella, 0.95);
    EXPECT_GT(q.scalaStella, 0.97);
}

// By 4.5 s the dots are back to plain ink and the star is gone, while the word and its five
// letters stand complete and the group hasn't begun to fade.
TEST(QuadroBenvenuto, AQuattroEMezzoMarchioEParolaAffiancati) {
    const Inchiostri k = Inchiostri::per(Schema::scuro);
    const QuadroBenvenuto q = quadroBenvenuto(4.5, Schema::scuro, false);
    for (const auto& p : q.punti) {
        EXPECT_NEAR(p.colore.r, k.inchiostro.r, 1e-6);
        EXPECT_NEAR(p.colore.b, k.inchiostro.b, 1e-6);
    }
    EXPECT_EQ(q.opacitaStella, 0);
    EXPECT_EQ(q.scorrimento, 0);
    EXPECT_TRUE(q.parolaVisibile);
    for (double l : q.lettere) EXPECT_EQ(l, 1);
    EXPECT_GT(q.opacitaFirma, 0.95);
    EXPECT_EQ(q.opacitaGruppo, 1);
}

TEST(QuadroBenvenuto, DaCinqueESessantaduePiuNiente) {
    // 5.62 is the first instant with nothing left; the later ones check that nothing comes back if
    // the clock runs on.
    for (double t : {5.62, 6.0, 9.0}) {
        const QuadroBenvenuto q = quadroBenvenuto(t, Schema::chiaro, false);
        EXPECT_EQ(q.opacitaGruppo, 0) << t;
        EXPECT_EQ(q.opacitaFirma, 0) << t;
    }
}

TEST(QuadroBenvenuto, ConMenoMotoNienteScalaNeSfocaturaDelGruppo) {
    // The instants fall in different stretches of the animation, so a scale or blur left in one of
    // them would show.
    for (double t : {0.3, 1.2, 3.2, 3.7, 5.4}) {
        const QuadroBenvenuto m = quadroBenvenuto(t, Schema::chiaro, true);
        const QuadroBenvenuto n = quadroBenvenuto(t, Schema::chiaro, false);
        EXPECT_EQ(m.scalaMarchio, 1);
        EXPECT_EQ(m.scalaStella, 1);
        EXPECT_EQ(m.scalaGruppo, 1);
        EXPECT_EQ(m.sfocaturaGruppo, 0);
        // At 0.3 s the dots are still arriving; with reduced motion they do so by opacity, at full
        // size from the start.
        for (const auto& p : m.punti) EXPECT_EQ(p.scala, 1);
        for (std::size_t a = 0; a < 5; ++a) {
            EXPECT_EQ(m.discesaLettera(a), 0);
            EXPECT_EQ(m.sfocaturaLettera(a), n.sfocaturaLettera(a)) << "letters still blur";
        }
        // The two versions share their timing: sliding, group fade and colours must agree at the
        // same instant.
        EXPECT_EQ(m.scorrimento, n.scorrimento);
        EXPECT_EQ(m.opacitaGruppo, n.opacitaGruppo);
        EXPECT_EQ(m.punti[0].colore, n.punti[0].colore);
    }
    // Dot 0 starts at 0.13 s and 0.225 is half of its 0.45 s, so the expected opacity is the
    // easing at 0.5.
    EXPECT_NEAR(quadroBenvenuto(0.13 + 0.225, Schema::chiaro, true).punti[0].opacita, frenata(0.5), 1e-12)
        << "dots fade in over 0.45 s";
}

TEST(ConBenvenuto, OrologioCorniceEdEntrata) {
    // 8.3 is the clock's value when the first flag is off or the second is on, whatever the times
    // say. Otherwise it takes the sound's time if there is one, then now minus start (12 - 10 =
    // 2), and 0 when neither is known.
    EXPECT_EQ(orologioBenvenuto(false, false, 10, 3, 20), 8.3);
    EXPECT_EQ(orologioBenvenuto(true, true, 10, 3, 20), 8.3);
    EXPECT_EQ(orologioBenvenuto(true, false, std::nullopt, std::nullopt, 20), 0);
    EXPECT_EQ(orologioBenvenuto(true, false, 10, 2.5, 20), 2.5) << "the sound's clock leads";
    EXPECT_EQ(orologioBenvenuto(true, false, 10, std::nullopt, 12), 2);

    // The right edge is 147 + 1049 = 1196 and the bottom 4 + 812 = 816: 4 short of the window on
    // both sides, as at the top. Half open, the left edge is still on its way.
    const FormaCornice f = formaCornice(1200, 820, 0.5);
    EXPECT_DOUBLE_EQ(f.esterno.x, 147);
    EXPECT_DOUBLE_EQ(f.esterno.y, 4);
    EXPECT_DOUBLE_EQ(f.esterno.larghezza, 1049);
    EXPECT_DOUBLE_EQ(f.esterno.altezza, 812);
    EXPECT_DOUBLE_EQ(f.raggioEsterno, 38);
    EXPECT_EQ(aperturaCornice(5.35), 0);
    EXPECT_EQ(aperturaCornice(5.95), 1);

    // No entrance in progress counts as a finished one, so content outside the welcome is drawn in
    // full.
    EXPECT_EQ(progressoEntrata(std::nullopt, 3), 1);
    EXPECT_EQ(progressoEntrata(entrataContenuto(true, 6.545), 3), 0);
    EXPECT_EQ(progressoEntrata(entrataContenuto(true, 6.965), 3), 1);
    // A larger second argument finishes later: with 3 the entrance is complete at 6.965, with 10
    // it is still near 0.96 at 7.299. From 7.3 there is no entrance, which reads as 1.
    EXPECT_NEAR(progressoEntrata(entrataContenuto(true, 7.299), 10), 0.96, 0.01);
    EXPECT_FALSE(entrataContenuto(true, 7.3)) << "then shown fully at once";
    EXPECT_FALSE(entrataContenuto(false, 6.5));
    EXPECT_EQ(progressoEntrata(entrataContenuto(true, 6.0), 0), 0);
}

// The first flag is enough by itself. Without it the second is needed, and the third then holds
// the welcome back.
TEST(ConBenvenuto, QuandoSiMostra) {
    EXPECT_TRUE(benvenutoDaMostrare(true, false, true)) << "the shell's request wins";
    EXPECT_TRUE(benvenutoDaMostrare(false, true, false));
    EXPECT_FALSE(benvenutoDaMostrare(false, true, true));
    EXPECT_FALSE(benvenutoDaMostrare(false, false, false));
}

}  // namespace
}  // namespace velto
