/*
 * Checks the breath sounds that the player starts one after another while the ring is on. Progress
 * reported through segnaAvanzamento drives a curve, which sets their volume, and a tone, which
 * picks their file. The tests switch the ring on, move the clock by hand and then read the curve,
 * the list of breaths played or the volumes each recorded sound was given. Hiding the window,
 * other sounds and missing files each interrupt or soften the breaths, and the tests also check
 * how they come back.
 */
#include <gtest/gtest.h>

#include "motore/Suoni/LettoreSuoni.h"
#include "supporto/SuoniRegistrati.h"

namespace velto {
namespace {

class Respiri : public ::testing::Test {
protected:
    Respiri() {
        tempo.collega(ambiente);
        ambiente.finestraInVista = [this] { return finestra; };
        ambiente.osservaFinestre = [this](bool s) { osserva = s; };
        ambiente.caso = [] { return 0.9; };   // no random wandering of the tone; the "b" breaths
        // Each recorded breath lasts 3 s, so the 30 s of the tone test leave room for the six
        // breaths it needs.
        uscita->durata = 3.0;
        lettore = std::make_unique<LettoreSuoni>(uscita, ambiente);
    }
    // Picks the breaths out of everything created, by file name. Stopped ones are included, so the
    // size counts breaths ever started and not those still alive.
    std::vector<std::shared_ptr<prova::SuonoRegistrato>> respiri() const {
        std::vector<std::shared_ptr<prova::SuonoRegistrato>> r;
        for (const auto& s : uscita->creati)
            if (s->file.rfind("respiro-", 0) == 0) r.push_back(s);
        return r;
    }

    std::shared_ptr<prova::UscitaRegistrata> uscita = std::make_shared<prova::UscitaRegistrata>();
    prova::TempoAMano tempo;
    AmbienteSuoni ambiente;
    bool finestra = true, osserva = false;
    std::unique_ptr<LettoreSuoni> lettore;
};

TEST_F(Respiri, LaCurvaSiAssestaEPoiSiGonfiaColPasso) {
    lettore->impostaAnello(true);
    EXPECT_TRUE(osserva);
    // Lets the opening settle finish, so the curve rests at 0.65. A step at 0.3 adds nothing to
    // that, a full one brings it to 1.
    tempo.avanza(10);
    lettore->segnaAvanzamento(0.4, 0.3);
    EXPECT_NEAR(lettore->curva(), 0.65, 1e-6);
    lettore->segnaAvanzamento(0.4, 1.0);
    EXPECT_NEAR(lettore->curva(), 1.0, 1e-6);
    tempo.avanza(13);
    EXPECT_NEAR(lettore->curva(), 0.65, 1e-6) << "a step that stays full loses its swell";
    lettore->impostaAnello(false);
    EXPECT_FALSE(osserva);
}

TEST_F(Respiri, LaTonalitaSaleDiUnPassoPerRespiro) {
    lettore->impostaAnello(true);
    lettore->segnaAvanzamento(1.0, 1.0);
    tempo.avanza(30);
    const auto& suonati = lettore->respiriSuonati();
    ASSERT_GE(suonati.size(), 6u);
    // Progress is full from the start, yet the tone climbs one step per breath, 0, 1, 2, 3, 4, and
    // then stays at 4. Even there two breaths in a row must use different files.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(suonati[i].tonalita, int(i)) << i;
    EXPECT_EQ(suonati[5].tonalita, 4);
    for (std::size_t i = 1; i < suonati.size(); ++i) EXPECT_NE(suonati[i].file, suonati[i - 1].file);
}

TEST_F(Respiri, UnaFinestraRidottaSpegneIRespiriEPoiRiprendono) {
    lettore->impostaAnello(true);
    ASSERT_EQ(lettore->respiriVivi(), 1u);
    auto primo = respiri().front();
    finestra = false;
    // The player learns of the hidden window through this call. The breath leaves the live count
    // at once, while its sound goes on fading for 0.6 s.
    lettore->aggiornaAnello();
    EXPECT_EQ(lettore->respiriVivi(), 0u);
    tempo.avanza(0.7);
    EXPECT_TRUE(primo->fermato);
    EXPECT_FLOAT_EQ(primo->volume(), 0) << "faded out over 0.6 s";
    tempo.avanza(5);
    EXPECT_EQ(respiri().size(), 1u) << "nothing breathes while hidden";
    finestra = true;
    lettore->aggiornaAnello();
    EXPECT_EQ(respiri().size(), 2u);
}

TEST_F(Respiri, LeRiMireTroppoVicineOPiccoleSiIgnorano) {
    lettore->impostaAnello(true);
    tempo.avanza(10);
    // With smooth(x) = 3x² - 2x³, smooth(0.8) is 1.92 - 1.024 = 0.896, and 0.65 + 0.35 × 0.896
    // gives 0.964.
    lettore->segnaAvanzamento(0.5, 0.9);   // curve 0.65 + 0.35 × smooth(0.8) ≈ 0.964
    const auto s = respiri().back();
    // Every step of a fade records a volume, so a count that stays the same means that no new fade
    // ran.
    const std::size_t prima = s->volumi.size();
    lettore->segnaAvanzamento(0.5, 0.3);   // back to 0.65 within 0.5 s: ignored
    tempo.avanza(4);
    const std::size_t dopoPrimo = s->volumi.size();
    EXPECT_GT(dopoPrimo, prima) << "the first re-aim fades";
    lettore->segnaAvanzamento(0.5, 0.91);   // a change of 0.02: ignored
    tempo.avanza(4);
    EXPECT_EQ(s->volumi.size(), dopoPrimo);
}

TEST_F(Respiri, SpentoERiaccesoEntroTreSecondiLAssestamentoResta) {
    lettore->impostaAnello(true);
    tempo.avanza(1);
    lettore->impostaAnello(false);
    // Off and on again straight away, well within the three seconds, so the settle begun by the
    // first start still holds.
    lettore->impostaAnello(true);
    tempo.avanza(2.1);
    lettore->segnaAvanzamento(0, 0);
    // The settle of the first start aimed the breaths at 0.65: a new aim at 0.65 is not needed.
    const auto s = respiri().back();
    tempo.avanza(6);
    // The first recorded volume belongs to curve 1, so 0.65 of it is the settled level.
    EXPECT_NEAR(s->volume(), s->volumi.front() * 0.65f, 0.02f) << "started at curve 1, settled at 0.65";
}

TEST_F(Respiri, GliAltriSuoniAbbassanoIRespiri) {
    lettore->impostaAnello(true);
    const auto s = respiri().back();
    const float pieno = s->volume();
    lettore->suona(Suono::di(Suono::Tipo::avviso), false, false, false);
    tempo.avanza(0.2);
    // An alert brings the breaths down to 35% within 0.2 s. They are back at full level 2.8 s
    // after it started.
    EXPECT_NEAR(s->volume(), pieno * 0.35f, 0.01f);
    tempo.avanza(2.6);
    EXPECT_NEAR(s->volume(), pieno, 0.01f);
    lettore->suona(Suono::di(Suono::Tipo::clic), true, false, false);
    EXPECT_NEAR(s->volume(), pieno, 0.01f) << "clicks never duck";
}

TEST_F(Respiri, UnFileMancanteSiRiprovaOgniSecondo) {
    // Takes away all ten files, five tones with two variants each, so the start fails whichever
    // one is picked.
    for (int t = 1; t <= 5; ++t)
        for (const char* l : {"a", "b"}) uscita->mancanti.insert("respiro-" + std::to_string(t) + l);
    lettore->impostaAnello(true);
    EXPECT_EQ(lettore->respiriVivi(), 0u);
    uscita->mancanti.clear();
    // Just over the one-second wait, so a single retry is enough to find the files again.
    tempo.avanza(1.05);
    EXPECT_EQ(lettore->respiriVivi(), 1u);
}

}  // namespace
}  // namespace velto
