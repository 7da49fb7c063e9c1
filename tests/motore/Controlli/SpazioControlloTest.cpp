/*
 * Runs the space cleaning of MotoreControlli from choice to recheck, with the app closing that can
 * stand in front of it, on fake services and a scheduler moved by hand. The fixture hands the
 * engine lambdas that record what they are asked and answer from its own fields, so a test steers
 * a run by changing those fields between calls. An analysis ends only when the test calls the
 * stored fineAnalisi, and delayed work waits for scorri. The last two tests leave the fixture
 * aside and check the step rows, the pace table and the closing of apps by name directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/ChiusuraApp.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/PassiVelto.h"
#include "supporto/PianificatoreFinto.h"
#include "motore/Controlli/VoceDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::PianificatoreFinto;

using prova::voce;

// The space road of the check with every service faked: the dry run, the
// executor, the open apps, the disk and the closing of apps are the test's.
class StradaSpazio : public ::testing::Test {
protected:
    // Each test starts from a finished light analysis with a, b and c all chosen. The services
    // must be in place before consegnaAnalisi, which already goes through analizzaSpazio.
    void SetUp() override {
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        ServiziControlli s;
        // Background work runs inline, so whatever the engine sends there is over before the call
        // returns and no test has to wait for a thread.
        s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
        // Reports one progress step and then stays open: the completion is kept in fineAnalisi, so
        // a test can look at the state while an analysis is still running.
        s.analizzaSpazio = [this](GradoControllo g, Avanzamento av, ServiziControlli::FineAnalisi fine) {
            gradi.push_back(g);
            av("Guardo le cache", 0.4);
            fineAnalisi = std::move(fine);
            return std::function<void()>([] {});
        };
        s.preparaPassi = [this](const std::vector<VoceSpazio>& voci, const std::set<std::string>&) {
            std::vector<PassoPulizia> passi;
            for (const auto& v : voci) {
                PassoPulizia p{v, v.percorsi, std::nullopt};
                // An item named in saltate keeps its place among the steps, but with no paths and
                // a reason. The reason fills salto, which the fake executor below tests to pass
                // over it.
                if (saltate.contains(v.id)) p = {v, {}, "non c'è più"};
                passi.push_back(p);
            }
            return passi;
        };
        s.appAncoraAperte = [this](const std::vector<VoceSpazio>&) { return aperte; };
        // Sends both events for every step that is not skipped and returns before any fake time
        // has passed. The time the work stays on screen therefore comes from the engine alone.
        s.eseguiPulizia = [this](const std::vector<PassoPulizia>& p, const std::string& origine, const EventoPulizia& e,
                                 double ritmo) {
            ++esecuzioni;
            origini.push_back(origine);
            ritmi.push_back(ritmo);
            for (const auto& x : p) {
                if (x.salto) continue;
                e({EsecuzioneSpazio::Evento::Tipo::comincia, x.voce.id, {}});
                e({EsecuzioneSpazio::Evento::Tipo::fatta, x.voce.id, {}});
            }
            return EsitoSpazio{100, 400, 0, {"fatta"}, {}};
        };
        // Reads libero at the moment of the call, so a test can change the free space halfway
        // through a run.
        s.discoAvvio = [this] { return std::optional<SpazioDisco>(SpazioDisco{libero, 1000}); };
        s.chiudiApp = [this](std::vector<std::string> nomi, std::function<void(std::string)> chiusa,
                             ServiziControlli::FineChiusura fine) {
            std::vector<std::string> ancora;
            for (const auto& n : nomi) {
                if (testarde.contains(n)) ancora.push_back(n);
                else chiusa(n);
            }
            // The stubborn names go back as still open, after each of the others has been reported
            // closed one by one.
            fine(ancora);
        };
        s.suona = [this](SuonoControllo x, int) { suoni.push_back(x); };
        s.passiVelto = &passi_;   // never the app's shared list
        m_.impostaServizi(std::move(s));
        AnalisiSpazio a;
        a.voci = {voce("a", 5'000'000), voce("b", 7'000'000), voce("c", 9'000'000)};
        a.grado = "leggero";
        consegnaAnalisi(a);
        // Drops any sound made during the setup, so a test that compares the whole list sees its
        // own run only.
        suoni.clear();
    }
    void TearDown() override {
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    // An analysis as a section check leaves it: the recommended items chosen.
    void consegnaAnalisi(const AnalisiSpazio& a) {
        // The check has to start first: it is what fills fineAnalisi, and calling an empty
        // std::function throws.
        m_.giro().controllaSezione(Sezione::spazio);
        fineAnalisi(a);
        pianificatore_->scorri(5s);
    }

    // Declared before the scheduler, which is built on this same clock.
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    std::shared_ptr<PianificatoreFinto> pianificatore_ = std::make_shared<PianificatoreFinto>(orologio_);
    // The engine keeps a pointer to this object, so it stands before m_: members are destroyed in
    // reverse order and the list outlives its user.
    PassiVelto passi_;
    MotoreControlli m_{ServiziControlli{}};
    ServiziControlli::FineAnalisi fineAnalisi;
    std::vector<GradoControllo> gradi;
    std::set<std::string> saltate;
    std::vector<std::string> aperte;
    std::set<std::string> testarde;
    int esecuzioni = 0;
    std::vector<std::string> origini;
    std::vector<double> ritmi;
    std::vector<SuonoControllo> suoni;
    std::int64_t libero = 300;
};

TEST_F(StradaSpazio, DallaSceltaAlRisultatoUnaVoltaSola) {
    ASSERT_EQ(m_.spazio().scelteSpazio().size(), 3u);
    m_.spazio().sceltaSpazio("c", false);
    m_.spazio().avviaPuliziaSpazio();
    ASSERT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
    ASSERT_TRUE(m_.spazio().provaSpazio());
    EXPECT_EQ(m_.spazio().provaSpazio()->size(), 2u);

    m_.spazio().confermaPuliziaSpazio();
    m_.spazio().confermaPuliziaSpazio();   // a double press runs the work once
    EXPECT_EQ(esecuzioni, 1);
    EXPECT_EQ(origini.at(0), "analisi leggera dello spazio") << "the log names the depth the items came from";
    // Two steps, a and b, fall in the lowest band of the pace table checked further down.
    EXPECT_DOUBLE_EQ(ritmi.at(0), 0.45);
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::lavoro);
    EXPECT_TRUE(m_.pulisco());
    EXPECT_EQ(m_.spazio().liberoPrimaSpazio(), 0);   // no reading of the disk before the run
    EXPECT_EQ(passiFiniti(m_.passi()), 2u);

    // The work shows for at least 2.6 s even when the executor is done at once.
    pianificatore_->scorri(2500ms);
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::lavoro);
    // Changed after the executor has returned but before the result shows. The 700 found at the
    // end proves that the disk is read again after the run.
    libero = 700;
    // 2500 + 200 = 2700 ms, just past the 2.6 s minimum.
    pianificatore_->scorri(200ms);
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::fatta);
    EXPECT_FALSE(m_.pulisco());
    ASSERT_TRUE(m_.spazio().esitoSpazio());
    // This is the executor's own figure, not the 700 of the fake disk.
    EXPECT_EQ(m_.spazio().esitoSpazio()->dopo, 400);
    // The cleaned items leave the analysis at once, without waiting for the recheck. Only c
    // remains, and it was left out of the choice, so the choice is empty.
    ASSERT_EQ(m_.spazio().analisi()->voci.size(), 1u);
    EXPECT_EQ(m_.spazio().analisi()->voci[0].id, "c");
    EXPECT_TRUE(m_.spazio().scelteSpazio().empty());

    // The recheck follows at the middle grade. What the person left out stays
    // out; a recommended item found again (a cache that filled up) is chosen
    // as any analysis chooses it, so the heading's safe figure never stands
    // beside an empty choice.
    ASSERT_EQ(gradi.back(), GradoControllo::intermedio);
    ASSERT_TRUE(m_.spazio().ricontrollo());
    AnalisiSpazio dopo;
    dopo.voci = {voce("c", 9'000'000), voce("a", 181'300'000)};
    fineAnalisi(dopo);
    EXPECT_EQ(m_.spazio().scelteSpazio(), std::set<std::string>{"a"});
    // 9,000,000 + 181,300,000: c still counts as recommended although it is not chosen.
    EXPECT_EQ(m_.spazio().byteConsigliati(), 190'300'000);
    EXPECT_FALSE(m_.spazio().ricontrollo());
    EXPECT_TRUE(m_.spazio().ricontrollatoAlle());
    EXPECT_EQ(m_.spazio().disco()->libero, 700);
    EXPECT_EQ(suoni, (std::vector<SuonoControllo>{SuonoControllo::strumentoPulisce, SuonoControllo::strumentoPulito}));

    m_.spazio().chiudiEsitoSpazio();
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);
    EXPECT_FALSE(m_.spazio().esitoSpazio());
    EXPECT_FALSE(m_.spazio().provaSpazio());
}

// After a cleaning the heading's safe figure is what the page still lists to
// choose: an item found again in use, even one a stored record marks as
// recommended, is kept out and shown apart, so it does not count.
TEST_F(StradaSpazio, DopoLaPuliziaIlTitoloContaLeVociElencate) {
    m_.spazio().avviaPuliziaSpazio();
    m_.spazio().confermaPuliziaSpazio();
    pianificatore_->scorri(3s);
    ASSERT_EQ(m_.spazio().rifSpazio(), Rifinitura::fatta);
    ASSERT_TRUE(m_.spazio().ricontrollo());
    AnalisiSpazio dopo;
    auto inUso = voce("b", 88'200'000);
    // With b excluded the figure is 6,000,000; counting it would give 94,200,000.
    inUso.esclusa = true;
    dopo.voci = {voce("a", 6'000'000), inUso};
    fineAnalisi(dopo);
    m_.spazio().chiudiEsitoSpazio();
    EXPECT_EQ(m_.spazio().byteConsigliati(), 6'000'000);
    EXPECT_EQ(sommaByteVoci(m_.spazio().vociScelteSpazio()), 6'000'000) << "the heading stands beside the same choice";
}

TEST_F(StradaSpazio, NienteDaFareNienteParte) {
    m_.spazio().scegliVoci({"a", "b", "c"}, false);
    m_.spazio().avviaPuliziaSpazio();
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);   // empty choice

    // The choice is no longer empty, so the dry run opens, but its only step is a skipped one and
    // confirming must leave the state where it is.
    saltate = {"a"};
    m_.spazio().sceltaSpazio("a", true);
    m_.spazio().avviaPuliziaSpazio();
    ASSERT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
    m_.spazio().confermaPuliziaSpazio();   // every step skipped
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
    EXPECT_EQ(esecuzioni, 0);
    m_.spazio().tornaAllaSceltaSpazio();
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);
    EXPECT_FALSE(m_.spazio().provaSpazio());
}

// The cleaning waits at the choice while the list of apps to close is not empty, and goes on to
// the dry run by itself once it empties. The aperte field names both apps to the end, so going on
// does not stop at the same question again.
TEST_F(StradaSpazio, LeAppAperteSiChiudonoPrimaDellaProva) {
    aperte = {"Mail", "Note"};
    testarde = {"Note"};
    m_.spazio().avviaPuliziaSpazio();
    EXPECT_EQ(m_.chiusura().daChiudere(), aperte);
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);

    m_.chiusura().chiudiTutte();
    EXPECT_FALSE(m_.chiusura().chiudendo());
    EXPECT_EQ(m_.chiusura().daChiudere(), std::vector<std::string>{"Note"});
    EXPECT_EQ(m_.chiusura().nonChiuse(), std::vector<std::string>{"Note"});
    EXPECT_TRUE(m_.chiusura().chiuse().contains("Mail"));

    testarde.clear();
    m_.chiusura().chiudiTutte();
    EXPECT_EQ(m_.chiusura().daChiudere(), std::vector<std::string>{"Note"});   // the last "chiusa" stays a moment
    pianificatore_->scorri(450ms);
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    EXPECT_TRUE(m_.chiusura().chiuse().empty());
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
}

// Both ways out empty the list, but only lasciaAperte carries on to the dry run, with Mail still
// open.
TEST_F(StradaSpazio, AnnullaFermaLasciaApertaProsegue) {
    aperte = {"Mail"};
    m_.spazio().avviaPuliziaSpazio();
    m_.chiusura().annullaChiusura();
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);

    m_.spazio().avviaPuliziaSpazio();
    m_.chiusura().lasciaAperte();
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
}

TEST_F(StradaSpazio, UnAltroPannelloProsegueUnaVolta) {
    int proseguito = 0;
    // With no app to close the continuation runs within the call itself.
    m_.chiusura().chiediChiusura({}, [&] { ++proseguito; });
    EXPECT_EQ(proseguito, 1);
    m_.chiusura().chiediChiusura({"Firefox"}, [&] { ++proseguito; });
    EXPECT_EQ(m_.chiusura().dopoChiusura(), DopoChiusura::altro);
    m_.chiusura().chiudiTutte();
    pianificatore_->scorri(1s);
    // The closing has already gone on by itself during the second that passed, so this late call
    // must not run the continuation again: the count stays at 2.
    m_.chiusura().proseguiDopoChiusura();
    EXPECT_EQ(proseguito, 2);
}

TEST(PassiVelto, RigheRitmoEPassword) {
    auto a = voce("a", 1);
    a.password = true;
    const std::vector<PassoPulizia> passi{{a, {}, "in uso, esclusa"}, {voce("b", 2), {"/casa/b"}, std::nullopt}};
    const auto righe = passiVeltoDaPulizia(passi);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].stato, PassoVelto::Stato::saltato);
    EXPECT_EQ(righe[0].nota, "in uso, esclusa");
    EXPECT_EQ(righe[1].stato, PassoVelto::Stato::attesa);
    // A skipped step counts as finished, while b is still waiting.
    EXPECT_EQ(passiFiniti(righe), 1u);
    EXPECT_FALSE(servePassword(passi));   // the step that needs it is skipped
    EXPECT_FALSE(servePassword({}));
    // The pairs sit on the edges of the bands: 12 and 13 steps on either side of the first change,
    // 30 and 31 on either side of the second.
    const std::vector<std::pair<std::size_t, double>> ritmi{{0, 0.45}, {12, 0.45}, {13, 0.25}, {30, 0.25}, {31, 0.1}};
    for (const auto& [n, r] : ritmi) EXPECT_DOUBLE_EQ(ritmoPuliziaSecondi(n), r) << n;
}

// The closing on a fake system: processes end when the test says.
TEST(ChiusuraApp, AspettaSoloQuelleChiesteENonForzaMai) {
    // The number is how many sleeps an app survives: Mail is gone after two, while 1000 stands for
    // an app that outlasts the wait.
    std::map<std::string, int> giriPrimaDiChiudersi{{"Mail", 2}, {"Testarda", 1000}, {"Senzafinestre", 1000}, {"Claude", 1000}};
    std::vector<std::string> chieste;
    std::chrono::milliseconds dormito{0};
    SistemaChiusura s;
    s.processi = [&](const std::string& n) {
        auto it = giriPrimaDiChiudersi.find(n);
        // Every running app answers with the same process number, so chiedi cannot tell them apart
        // and goes by the order of the requests.
        return it == giriPrimaDiChiudersi.end() || it->second <= 0 ? std::vector<int>{} : std::vector<int>{1};
    };
    s.chiedi = [&](const std::vector<int>&) {
        chieste.push_back("?");
        return chieste.size() != 3;   // the third app asked has no window
    };
    // No real time passes. Each sleep adds to the total and brings every app one round closer to
    // its end.
    s.dormi = [&](std::chrono::milliseconds d) {
        dormito += d;
        for (auto& [n, g] : giriPrimaDiChiudersi) --g;
    };
    std::vector<std::string> chiuse;
    const auto ancora = chiudiAppPerNome({"Mail", "Assente", "Testarda", "Senzafinestre", "Claude"},
                                         [&](const std::string& n) { chiuse.push_back(n); }, s);
    EXPECT_EQ(chieste.size(), 3u);   // Claude is never asked, a missing app has nothing to ask
    // Assente comes first although Mail stands before it in the request: it has no process to wait
    // for, while Mail needs two rounds.
    EXPECT_EQ(chiuse, (std::vector<std::string>{"Assente", "Mail"}));
    EXPECT_EQ(ancora, (std::vector<std::string>{"Testarda", "Senzafinestre", "Claude"}));
    // Testarda never ends, so the wait runs to its limit. The total may fall short of it by one
    // interval at most, or pass it by the last look.
    EXPECT_LE(dormito, limiti_chiusura::massimo + limiti_chiusura::ultimaOcchiata);
    EXPECT_GE(dormito, limiti_chiusura::massimo - limiti_chiusura::intervallo);
}

}  // namespace
}  // namespace velto
