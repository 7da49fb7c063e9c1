/*
 * Checks the pacing of an analysis's progress bar: how raw steps become a smooth estimate, and how
 * finished runs teach a curve that is saved in the settings for each depth. The fixture replaces
 * the global clock with a fake one, so time passes only when a test advances it. A run goes
 * through inizia, segna and concludi; leggiAndatura then reads back what was stored, and
 * Andatura::perGrado chooses between that curve and the default one.
 */
#include "motore/Analisi/Andatura.h"

#include <gtest/gtest.h>

#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::CartellaTemporanea;

// Builds a list setting of doubles in the stored form of a curve: the total duration, then pairs
// of fraction and seconds. {10, 0.1, 1} is a 10 s run that reached 0.1 after 1 s.
ValoreImpostazione numeri(std::initializer_list<double> valori) {
    ListaImpostazioni l;
    for (double d : valori) {
        ValoreImpostazione v;
        v.valore = d;
        l.push_back(std::move(v));
    }
    ValoreImpostazione r;
    r.valore = std::move(l);
    return r;
}

// Member order matters: the settings file lives in the temporary folder and andatura is built on
// the settings, so they must be declared in this sequence.
class AndaturaProva : public ::testing::Test {
protected:
    CartellaTemporanea t;
    Impostazioni impostazioni{t / "com.zelk.velto.plist"};
    std::shared_ptr<OrologioFinto> orologio = std::make_shared<OrologioFinto>(istanteDaSecondi(1800000000));
    AndaturaAnalisi andatura{impostazioni};

    void SetUp() override { impostaOrologio(orologio); }
    // The clock is global, so the system one is put back; otherwise later tests would run on a
    // clock that stands still.
    void TearDown() override { impostaOrologio(std::make_shared<OrologioDiSistema>()); }

    // A run of `passi` raw steps evenly spread over `secondi`.
    void corsa(GradoControllo grado, int passi, double secondi, bool completa = true) {
        andatura.inizia(grado);
        for (int i = 1; i <= passi; ++i) {
            // With 8 steps over 2.5 s, the clock moves 0.3125 s before each step is recorded.
            orologio->avanza(std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(secondi / passi)));
            // Dividing by passi + 1 keeps the last fraction below 1: for 8 steps it is 8/9.
            andatura.segna(static_cast<double>(i) / (passi + 1));
        }
        andatura.concludi(completa);
    }
};

TEST(Andatura, ChiaviECurvePredefinite) {
    EXPECT_EQ(chiaveAndaturaSpazio(GradoControllo::intermedio), "andaturaSpazio");
    EXPECT_EQ(chiaveAndaturaSpazio(GradoControllo::leggero), "andaturaSpazio-leggero");
    EXPECT_EQ(chiaveAndaturaSpazio(GradoControllo::profondo), "andaturaSpazio-profondo");
    EXPECT_EQ(Andatura::curvaPredefinita(GradoControllo::leggero).first.size(), 11u);
    EXPECT_EQ(Andatura::curvaPredefinita(GradoControllo::intermedio).first.size(), 18u);
    EXPECT_EQ(Andatura::curvaPredefinita(GradoControllo::profondo).first.size(), 21u);

    // Too few points, or too short a run: the default curve.
    const std::vector<Andatura::Tappa> quattro{{0.1, 1}, {0.2, 2}, {0.3, 3}, {0.4, 4}};
    // Four points are too few although 10 s is long enough. Below, five points are enough but 1 s
    // is too short, so both conditions must hold.
    EXPECT_EQ(Andatura::perGrado(quattro, GradoControllo::profondo, 10).durataMappa, 26.5);
    auto cinque = quattro;
    cinque.push_back({0.5, 5});
    EXPECT_EQ(Andatura::perGrado(cinque, GradoControllo::profondo, 1).durataMappa, 26.5);
    const Andatura usata = Andatura::perGrado(cinque, GradoControllo::profondo, 10);
    EXPECT_EQ(usata.mappa, cinque);
    // Halfway between (0.4, 4 s) and (0.5, 5 s) lies 4.5 s, which is 0.45 of the 10 s run.
    EXPECT_DOUBLE_EQ(usata.frazioneTempo(0.45), 0.45);
    EXPECT_DOUBLE_EQ(usata.frazioneTempo(0.75), 0.75);   // toward the added end point (1, 10 s)
    EXPECT_DOUBLE_EQ(usata.frazioneTempo(0), 0);
    EXPECT_DOUBLE_EQ(usata.frazioneTempo(1.5), 1);
}

TEST(Andatura, FermaA042SiAvvicinaSenzaArrivare) {
    Andatura a = Andatura::perGrado({}, GradoControllo::intermedio, 0);
    a.segnaPasso(0.42, 20.4);
    a.segnaPasso(0.42, 21);   // equal fractions add nothing
    a.segnaPasso(0.30, 22);
    EXPECT_EQ(a.passi.size(), 2u);
    // About 0.616, the level the estimate must stay below while no further step arrives.
    const double prossima = 23.4 / 38;
    double prima = a.avanzamentoA(20.4);
    // The time between samples grows by 1.3 on each turn, so a few samples cover both the first
    // moments of the stall and more than half an hour of it.
    for (double s = 20.5; s < 2000; s *= 1.3) {
        const double p = a.avanzamentoA(s);
        EXPECT_GE(p, prima);
        EXPECT_LT(p, prossima);
        prima = p;
    }
    // Staying under the limit is not enough: the estimate must also come within 0.05 of it, so a
    // bar frozen at its first value would fail.
    EXPECT_GT(prima, prossima - 0.05);
}

TEST_F(AndaturaProva, MaiIndietroESottoIlTetto) {
    andatura.inizia(GradoControllo::intermedio);
    EXPECT_EQ(andatura.stima().p, 0);
    double prima = 0;
    for (int i = 1; i <= 400; ++i) {
        orologio->avanza(137ms);
        // A step arrives on one tick in nine, so the estimate has to move by itself in between.
        // From i = 351 the raw fraction is held at 0.999, yet the estimate must still stop at 0.96
        // until the run is concluded.
        if (i % 9 == 0) andatura.segna(std::min(0.999, i / 350.0));
        const StimaAndatura s = andatura.stima();
        EXPECT_GE(s.p, prima - 1e-12) << i;
        EXPECT_LE(s.p, 0.96) << i;
        EXPECT_EQ(s.luce, 1);
        prima = s.p;
    }
    andatura.concludi(true);
    const auto fine = orologio->monotono();
    // The closing phase is read by passing later instants, without moving the clock: the bar fills
    // within 700 ms, the light stays full up to 1000 ms, then fades to zero by 1550 ms.
    EXPECT_LT(andatura.stima(fine).p, 1);
    EXPECT_DOUBLE_EQ(andatura.stima(fine + 700ms).p, 1);
    EXPECT_DOUBLE_EQ(andatura.stima(fine + 1000ms).luce, 1);
    EXPECT_GT(andatura.stima(fine + 1300ms).luce, 0);
    EXPECT_LT(andatura.stima(fine + 1300ms).luce, 1);
    EXPECT_DOUBLE_EQ(andatura.stima(fine + 1550ms).luce, 0);
}

TEST_F(AndaturaProva, ImparaSoloDaCorseCompleteELunghe) {
    // Each of these three runs misses one condition: 7 steps are too few, 2 s is too short, and
    // the last run is not complete.
    corsa(GradoControllo::profondo, 7, 10);
    EXPECT_FALSE(impostazioni.leggi("andaturaSpazio-profondo"));
    corsa(GradoControllo::profondo, 8, 2);
    EXPECT_FALSE(impostazioni.leggi("andaturaSpazio-profondo"));
    corsa(GradoControllo::profondo, 20, 30, false);
    EXPECT_FALSE(impostazioni.leggi("andaturaSpazio-profondo"));

    corsa(GradoControllo::profondo, 8, 2.5);
    const auto salvata = impostazioni.lista("andaturaSpazio-profondo");
    ASSERT_TRUE(salvata);
    // One duration plus 8 pairs of fraction and seconds makes 17 numbers.
    EXPECT_EQ(salvata->size(), 17u);
    const auto [tappe, durata] = leggiAndatura(GradoControllo::profondo, impostazioni);
    EXPECT_EQ(tappe.size(), 8u);
    EXPECT_NEAR(durata, 2.5, 1e-9);

    // A second run blends: 0.4 × old + 0.6 × new.
    corsa(GradoControllo::profondo, 10, 10);
    // This comes to 1 + 6 = 7 s, so the newer run weighs more but does not replace the older one.
    EXPECT_NEAR(leggiAndatura(GradoControllo::profondo, impostazioni).second, 0.4 * 2.5 + 0.6 * 10, 1e-9);
    // Learning at one depth leaves the key of another untouched.
    EXPECT_FALSE(impostazioni.leggi("andaturaSpazio"));

    // The learned curve paces the next run of the depth.
    andatura.inizia(GradoControllo::profondo);
    orologio->avanza(1s);
    EXPECT_GT(andatura.stima().p, 0);
}

TEST_F(AndaturaProva, CurveSalvateMalformateIgnorate) {
    // A valid list has an odd length of at least three. One bad element, such as an infinity or a
    // text, discards the whole curve rather than just its pair.
    const std::pair<const char*, ValoreImpostazione> casi[] = {
        {"pari", numeri({10, 0.1, 1, 0.2})},
        {"corta", numeri({10, 0.1})},
        {"infinita", numeri({10, 0.1, std::numeric_limits<double>::infinity()})},
        {"testo", [] {
             // Index 2 holds the seconds of the first pair, so the length is right and only the
             // type is wrong.
             ValoreImpostazione v = numeri({10, 0.1, 1, 0.2, 2});
             std::get<ListaImpostazioni>(v.valore)[2].valore = std::string("uno");
             return v;
         }()},
        {"non lista", [] { ValoreImpostazione v; v.valore = std::string("10,0.1,1"); return v; }()},
    };
    for (const auto& [nome, valore] : casi) {
        impostazioni.scrivi("andaturaSpazio", valore);
        const auto [tappe, durata] = leggiAndatura(GradoControllo::intermedio, impostazioni);
        EXPECT_TRUE(tappe.empty()) << nome;
        EXPECT_EQ(durata, 0) << nome;
    }
    // Seven numbers give a duration and three points. Reading accepts them, even though perGrado
    // wants at least five points before it uses a curve.
    impostazioni.scrivi("andaturaSpazio", numeri({10, 0.1, 1, 0.2, 2, 0.3, 3}));
    EXPECT_EQ(leggiAndatura(GradoControllo::intermedio, impostazioni).first.size(), 3u);
    // An integer among the numbers is still a number.
    ValoreImpostazione conIntero = numeri({10, 0.1, 1});
    std::get<ListaImpostazioni>(conIntero.valore)[0].valore = std::int64_t{12};
    impostazioni.scrivi("andaturaSpazio", conIntero);
    EXPECT_EQ(leggiAndatura(GradoControllo::intermedio, impostazioni).second, 12);
}

}  // namespace
}  // namespace velto
