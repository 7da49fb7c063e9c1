/*
 * Checks which file a sound maps to, how the volume setting is read, and how the player decides
 * whether a sound plays, how loud it is and when it ends. Sounds go to an output that records them
 * and time is moved by hand, so a test plays something, advances the clock and reads back the
 * files, volumes and stops. The fixture's switches reach the player through callbacks, so a change
 * between two calls counts from the next one. Tests that add a callback, such as the latency,
 * build a new player afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Suoni/LettoreSuoni.h"
#include "motore/Suoni/Suono.h"
#include "supporto/SuoniRegistrati.h"

namespace velto {
namespace {

using prova::SuonoRegistrato;

class Lettore : public ::testing::Test {
protected:
    // Fills in the clock and the callbacks before the player is built from them. The lambdas read
    // the fixture's fields at each call, so a test only has to assign spenti, finestra or volume.
    Lettore() {
        tempo.collega(ambiente);
        ambiente.spenti = [this] { return spenti; };
        ambiente.suoniDiSistemaAccesi = [this] { return sistema; };
        ambiente.finestraInVista = [this] { return finestra; };
        ambiente.volumeSuoni = [this] { return volume; };
        lettore = std::make_unique<LettoreSuoni>(uscita, ambiente);
    }
    // mouse marks a click made by the mouse, avviso a sound allowed to play with no window in
    // view. The player's fourth argument stays false here.
    void suona(Suono::Tipo t, bool mouse = false, bool avviso = false) {
        lettore->suona(Suono::di(t), mouse, avviso, false);
    }

    std::shared_ptr<prova::UscitaRegistrata> uscita = std::make_shared<prova::UscitaRegistrata>();
    prova::TempoAMano tempo;
    AmbienteSuoni ambiente;
    bool spenti = false, sistema = true, finestra = true;
    double volume = 1;
    std::unique_ptr<LettoreSuoni> lettore;
};

TEST(Suono, FilePerCaso) {
    // Section numbers are held between 1 and 3, so 7 plays the third file and -2 the first.
    EXPECT_EQ(fileSuono(Suono::sezioneFatta(7)), "sezione-3");
    EXPECT_EQ(fileSuono(Suono::sezioneFatta(-2)), "sezione-1");
    EXPECT_EQ(fileSuono(Suono::strumentoLavora(Strumento::disinstalla)), "strumento-nota-1");
    EXPECT_EQ(fileSuono(Suono::strumentoLavora(Strumento::sicurezza)), "strumento-nota-2");
    EXPECT_EQ(fileSuono(Suono::strumentoLavora(Strumento::liberaMemoria)), "strumento-nota-3");
    EXPECT_EQ(fileSuono(Suono::di(Suono::Tipo::clic)), "clic-1");
    EXPECT_EQ(fileSuono(Suono::di(Suono::Tipo::inizioControllo)), "inizio-controllo");
    // Pins the full list: adding or removing a sound file means changing this count.
    EXPECT_EQ(tuttiIFileSuono().size(), 35u);
    // Equality looks at the section number as well as the type.
    EXPECT_FALSE(Suono::sezioneFatta(1) == Suono::sezioneFatta(2));
    EXPECT_TRUE(Suono::di(Suono::Tipo::avviso) == Suono::di(Suono::Tipo::avviso));
}

TEST(VolumeSuoni, ValoriStrani) {
    using V = ValoreImpostazione;
    EXPECT_EQ(volumeDaImpostazione(std::nullopt), 1);
    EXPECT_EQ(volumeDaImpostazione(V{std::string("0.5")}), 1) << "a text plays as 1";
    // Numbers are held between 0 and 1, and one that is not a number gives silence. This differs
    // from a missing or text setting, which gives full volume.
    EXPECT_EQ(volumeDaImpostazione(V{1.7}), 1);
    EXPECT_EQ(volumeDaImpostazione(V{-0.2}), 0);
    EXPECT_EQ(volumeDaImpostazione(V{std::numeric_limits<double>::quiet_NaN()}), 0);
    EXPECT_EQ(volumeDaImpostazione(V{0.25}), 0.25);
    EXPECT_EQ(volumeDaImpostazione(V{std::int64_t{0}}), 0);
    EXPECT_EQ(volumeDaImpostazione(V{true}), 1);
}

// The alert flag gets past a missing window, as the next test shows, but not past these two
// switches.
TEST_F(Lettore, SpentiOSistemaMutoNessunSuonoNeancheConAvviso) {
    spenti = true;
    suona(Suono::Tipo::avviso, false, true);
    spenti = false;
    sistema = false;
    suona(Suono::Tipo::avviso, false, true);
    EXPECT_TRUE(uscita->creati.empty());
}

TEST_F(Lettore, SenzaFinestraSoloGliAvvisi) {
    finestra = false;
    suona(Suono::Tipo::avviso);
    EXPECT_TRUE(uscita->creati.empty());
    suona(Suono::Tipo::avviso, false, true);
    EXPECT_EQ(uscita->suonati(), std::vector<std::string>{"avviso"});
}

TEST_F(Lettore, IlClicDelProgrammaTaceSubitoDopoQuelloDelMouse) {
    suona(Suono::Tipo::clic, true);
    // The program's click at 0.2 s is taken as the echo of the mouse click and dropped. At 0.4 s
    // it is a click of its own.
    tempo.avanza(0.2);
    suona(Suono::Tipo::clic);
    EXPECT_EQ(uscita->quanti("clic-"), 1u);
    tempo.avanza(0.2);
    suona(Suono::Tipo::clic);
    EXPECT_EQ(uscita->quanti("clic-"), 2u);
}

TEST_F(Lettore, LoStessoSuonoEntro80MsSuonaUnaVolta) {
    suona(Suono::Tipo::minaccia);
    tempo.avanza(0.05);
    suona(Suono::Tipo::minaccia);
    EXPECT_EQ(uscita->quanti("minaccia"), 1u);
    // Now 0.10 s after the sound that played but only 0.05 s after the dropped one. It plays, so
    // the 80 ms run from the last sound really played.
    tempo.avanza(0.05);
    suona(Suono::Tipo::minaccia);
    EXPECT_EQ(uscita->quanti("minaccia"), 2u);
}

TEST_F(Lettore, SeiSuoniVivi_IClicFinoADieci) {
    // Seven different types, so the rule against repeats within 80 ms drops none of them and only
    // the limit of six can.
    const Suono::Tipo tipi[] = {Suono::Tipo::avviso,        Suono::Tipo::minaccia,     Suono::Tipo::saluto,
                                Suono::Tipo::inizioPulizia, Suono::Tipo::puliziaFinita, Suono::Tipo::strumentoFatto,
                                Suono::Tipo::strumentoPulito};
    for (auto t : tipi) suona(t);
    EXPECT_EQ(lettore->vivi(), 6u) << "the seventh is dropped";
    // Six sounds are alive and nothing ends them. Four of the six clicks fit below the limit of
    // ten, and the last two are dropped.
    for (int i = 0; i < 6; ++i) {
        tempo.avanza(0.4);
        suona(Suono::Tipo::clic, true);
    }
    EXPECT_EQ(lettore->vivi(), 10u);
}

TEST_F(Lettore, ClicConsecutiviMaiConLaStessaVariante) {
    for (int i = 0; i < 40; ++i) {
        tempo.avanza(0.1);
        suona(Suono::Tipo::clic, true);
        // Each click is ended at once, otherwise the limit on live sounds would stop the loop long
        // before 40.
        uscita->finisci(uscita->creati.back());
    }
    ASSERT_EQ(uscita->creati.size(), 40u);
    for (std::size_t i = 1; i < uscita->creati.size(); ++i)
        EXPECT_NE(uscita->creati[i]->file, uscita->creati[i - 1]->file);
}

TEST_F(Lettore, VolumeBaseEVariazioneDelClic) {
    volume = 0.5;
    suona(Suono::Tipo::avviso);
    // A setting of 0.5 gives 0.35, so this sound plays at 0.7 of the chosen volume.
    EXPECT_FLOAT_EQ(uscita->creati.back()->volume(), 0.35f);
    for (int i = 0; i < 20; ++i) {
        tempo.avanza(0.1);
        suona(Suono::Tipo::clic, true);
        // A click varies downwards only, between 86% and 100% of the base: here from 0.301 to
        // 0.35. The small margin covers float rounding.
        EXPECT_GE(uscita->creati.back()->volume(), 0.35f * 0.86f - 1e-6f);
        EXPECT_LE(uscita->creati.back()->volume(), 0.35f);
        uscita->finisci(uscita->creati.back());
    }
    tempo.avanza(1);
    lettore->provaVolume();
    EXPECT_FLOAT_EQ(uscita->creati.back()->volume(), 0.35f) << "the test click keeps a fixed volume";
    // No time has passed since the first test click, so this one is ignored and the count stays at
    // 1.
    lettore->provaVolume();
    EXPECT_EQ(lettore->tocchiDellaBarra(), 1) << "at most one test click every 0.2 s";
}

TEST_F(Lettore, FileMancanteOSuonoCheNonParteSonoSilenzio) {
    uscita->mancanti.insert("avviso");
    suona(Suono::Tipo::avviso);
    uscita->partono = false;
    suona(Suono::Tipo::minaccia);
    // A missing file and a sound that refuses to start must both leave no live entry, or they
    // would use up places under the limit.
    EXPECT_EQ(lettore->vivi(), 0u);
    EXPECT_TRUE(uscita->suonati().empty());
}

TEST_F(Lettore, OffsetOltreLaDurataPartonoDallaFine) {
    // The recorded sound lasts 1 s, so an offset of 5 is brought back to 1.0.
    lettore->suona(Suono::di(Suono::Tipo::avviso), false, false, false, 5);
    EXPECT_DOUBLE_EQ(uscita->creati.back()->tempo(), 1.0);
}

TEST_F(Lettore, SfumaturaNuovaPrendeIlPosto) {
    suona(Suono::Tipo::avviso);
    auto s = uscita->creati.back();
    s->impostaVolume(1);
    lettore->sfuma(s, 0, 1.0);
    tempo.avanza(0.5);
    // Starts while the one-second fade towards 0 is halfway. If the older fade kept running, the
    // volume would drop again during the last second of the test.
    lettore->sfuma(s, 1, 0.01);
    tempo.avanza(0.02);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f) << "one step for 0.01 s";
    tempo.avanza(1);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f) << "the older fade stopped at its next step";
}

TEST_F(Lettore, SfumaViaFermaEDimentica) {
    suona(Suono::Tipo::benvenuto);
    EXPECT_EQ(lettore->vivi(), 1u);
    lettore->sfumaVia("benvenuto", 0.2);
    // Just past the 0.2 s fade. By now the sound is stopped and no longer live, and there is no
    // welcome time to read.
    tempo.avanza(0.25);
    EXPECT_TRUE(uscita->creati.back()->fermato);
    EXPECT_EQ(lettore->vivi(), 0u);
    EXPECT_FALSE(lettore->tempoBenvenuto());
}

TEST_F(Lettore, LaFineDiUnSuonoSiConta) {
    suona(Suono::Tipo::avviso);
    uscita->finisci(uscita->creati.back());
    EXPECT_EQ(lettore->vivi(), 0u);
    EXPECT_EQ(lettore->finiti(), 1);
}

TEST_F(Lettore, UnDesktopMutoSuonaOgniSuonoInSilenzioEContaLoStesso) {
    ambiente.volumeSistema = [] { return 0.0; };
    // The system volume callback was added after the fixture built its player, so a new one is
    // built with it.
    lettore = std::make_unique<LettoreSuoni>(uscita, ambiente);
    volume = 0.5;
    suona(Suono::Tipo::avviso);
    suona(Suono::Tipo::clic, true);
    ASSERT_EQ(uscita->creati.size(), 2u);
    for (const auto& s : uscita->creati) {
        // The sounds are created and started at volume 0 instead of being skipped, so that their
        // ends still arrive and are counted.
        EXPECT_EQ(s->volume(), 0.0f) << s->file << ": no click variation lifts a silent desktop";
        uscita->finisci(s);
    }
    EXPECT_EQ(lettore->finiti(), 2) << "a silent cue still counts as played";
}

TEST_F(Lettore, OrologioDelBenvenuto) {
    ambiente.latenza = [] { return 0.05; };
    lettore = std::make_unique<LettoreSuoni>(uscita, ambiente);
    // Runs the welcome file in a loop at volume 0 until the real one starts.
    lettore->preparaBenvenuto();
    ASSERT_TRUE(lettore->benvenutoPronto());
    auto copia = uscita->creati.back();
    EXPECT_TRUE(copia->ciclo);
    EXPECT_FLOAT_EQ(copia->volume(), 0);
    suona(Suono::Tipo::benvenuto);
    EXPECT_TRUE(copia->fermato) << "the warm-up stops when the real welcome starts";
    auto vero = uscita->creati.back();
    EXPECT_EQ(lettore->tempoBenvenuto(), 0.0);
    // The time is the audio position less the latency, never below 0: 0.03 - 0.05 gives 0, and
    // 1.05 - 0.05 gives 1.0.
    vero->tempo_ = 0.03;
    EXPECT_EQ(lettore->tempoBenvenuto(), 0.0) << "not before the latency has passed";
    vero->tempo_ = 1.05;
    EXPECT_NEAR(*lettore->tempoBenvenuto(), 1.0, 1e-9);
}

TEST_F(Lettore, BenvenutoMuto_LOrologioVaDaSolo) {
    suona(Suono::Tipo::benvenuto);
    tempo.avanza(0.7);
    // The recorded position is still 0, so the welcome time waits at 0 too.
    EXPECT_EQ(lettore->tempoBenvenuto(), 0.0);
    tempo.avanza(1.5);
    // 2.2 s after the start the time reads 1.5, which is what has passed since the reading at 0.7
    // s. The clock picks up from 0 without a jump.
    EXPECT_NEAR(*lettore->tempoBenvenuto(), 1.5, 1e-9);
    uscita->creati.back()->tempo_ = 5;
    EXPECT_NEAR(*lettore->tempoBenvenuto(), 1.5, 1e-9) << "never back to the audio time";
}

TEST_F(Lettore, LaCopiaDiRiscaldamentoSiFermaEntroQuattroSecondi) {
    lettore->preparaBenvenuto();
    auto copia = uscita->creati.back();
    // 3.9 s is still within the limit, and 4.1 s is past it. Once stopped, the copy no longer
    // counts as ready.
    tempo.avanza(3.9);
    EXPECT_FALSE(copia->fermato);
    tempo.avanza(0.2);
    EXPECT_TRUE(copia->fermato);
    EXPECT_FALSE(lettore->benvenutoPronto());
    uscita->mancanti.insert("benvenuto");
    lettore->preparaBenvenuto();
    EXPECT_FALSE(lettore->benvenutoPronto()) << "no file, no warm-up";
}

}  // namespace
}  // namespace velto
