/*
 * Drives the privacy and remedies panels through their steps with no page on screen, with fakes in
 * place of the disk, the running browsers and the work itself. A test changes a fake's field,
 * calls the panel, then waits on the panel's own state, since readings and removals end after the
 * call that started them. For traces the path is open, choose, continue (which reads again),
 * confirm, done. For a remedy it is ask, confirm, work, outcome, and a flag holds the work so that
 * its middle can be checked.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "interfaccia/PrivacyVista/PannelloRimedi.h"

namespace velto {
namespace {

using Passo = PannelloPrivacy::Passo;
using Tipo = VocePrivacy::Tipo;
using Caso = PannelloRimedi::Stato::Caso;
using Rimedio = PannelloRimedi::Rimedio;

// The path depends on the group alone, so two traces of one group share it; only the type tells
// their ids apart, as in "Chrome|cookie" and "Chrome|datiSiti".
VocePrivacy voce(const std::string& gruppo, std::optional<std::string> bundle, Tipo tipo) {
    VocePrivacy v;
    v.gruppo = gruppo;
    v.bundle = std::move(bundle);
    v.tipo = tipo;
    v.titolo = Privacy::testi(gruppo, tipo).first;
    v.percorsi = {"/x/" + gruppo};
    v.byte = 1000;
    return v;
}

// A system the test drives: the traces on disk, the browsers that run, what a removal did.
struct SistemaFinto {
    // The order counts: the groups are expected in it, and a later test erases the second entry by
    // position. Chrome has two traces so that choosing the group differs from choosing one trace.
    std::vector<VocePrivacy> disco{voce("Safari", "com.apple.Safari", Tipo::cronologia),
                                   voce("Chrome", "com.google.Chrome", Tipo::cookie),
                                   voce("Chrome", "com.google.Chrome", Tipo::datiSiti),
                                   voce("macOS", std::nullopt, Tipo::recenti)};
    // Holds bundle ids such as "com.google.Chrome", not group names. The panel learns of a change
    // here when it looks again, hence the aggiornaAperti after each one.
    std::set<std::string> accesi;
    std::vector<std::vector<VocePrivacy>> pulizie;

    // The functions capture this, so the fake must outlive the panel and must not be moved or
    // copied once they are handed over.
    PannelloPrivacy::Servizi servizi() {
        return {[this] { return disco; }, [this](const std::string& b) { return accesi.count(b) > 0; },
                [this](const std::vector<VocePrivacy>& v) {
                    // Keeps one entry per call, so its size counts the removals. The disk list is
                    // left as it was: a reading after a removal still finds the same traces.
                    pulizie.push_back(v);
                    Privacy::Esito e;
                    for (const auto& x : v) e.fatte.push_back(x.id());
                    return e;
                },
                0.3};
    }
};

class Privacy_ : public ::testing::Test {
protected:
    void SetUp() override { prova::appDiProva(); }
    // Declared before the panel, which is built from it and has to be destroyed first.
    SistemaFinto s_;
    PannelloPrivacy p_{s_.servizi()};
    bool letto() { return prova::aspettaFinche([&] { return p_.letti() && !p_.leggendo(); }); }
};

TEST_F(Privacy_, ApreLeggeERaggruppaIlBrowserApertoNonSiSceglie) {
    s_.accesi = {"com.google.Chrome"};
    p_.apri();
    ASSERT_TRUE(letto());
    std::vector<std::string> gruppi;
    for (const auto& g : p_.gruppi()) gruppi.push_back(g.first);
    EXPECT_EQ(gruppi, (std::vector<std::string>{"Safari", "Chrome", "macOS"}));
    EXPECT_EQ(p_.aperti(), std::set<std::string>{"com.google.Chrome"});
    p_.invertiGruppo("Chrome");
    p_.invertiScelta("Chrome|cookie");
    EXPECT_TRUE(p_.scelte().empty());
    EXPECT_TRUE(p_.puoScegliere("Recenti del desktop|recenti"));

    // Chrome quits, is chosen, starts again: its choices step aside at once, and come back when it quits.
    s_.accesi.clear();
    p_.aggiornaAperti();
    p_.invertiGruppo("Chrome");
    p_.invertiScelta("Safari|cronologia");
    // Chrome's two traces and Safari's one make three.
    EXPECT_EQ(p_.scelte().size(), 3u);
    p_.invertiGruppo("Chrome");   // all chosen: the dot takes them all away
    EXPECT_EQ(p_.scelte(), std::set<std::string>{"Safari|cronologia"});
    p_.invertiGruppo("Chrome");
    s_.accesi = {"com.google.Chrome"};
    p_.aggiornaAperti();
    EXPECT_EQ(p_.scelte(), std::set<std::string>{"Safari|cronologia"});
    EXPECT_EQ(p_.sospese(), (std::set<std::string>{"Chrome|cookie", "Chrome|datiSiti"}));
    p_.invertiGruppo("Chrome");
    EXPECT_EQ(p_.sospese().size(), 2u) << "the locked group's dot changes nothing";
    // A cleaning of the rest leaves them waiting: they were not removed.
    p_.continua();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::conferma; }));
    p_.togli();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::fatta; }));
    ASSERT_EQ(s_.pulizie.size(), 1u);
    // Four traces are on disk and three were ticked, but Chrome's two are set aside, so only
    // Safari's history reaches the removal.
    EXPECT_EQ(s_.pulizie[0].size(), 1u);
    EXPECT_EQ(p_.sospese().size(), 2u);
    s_.accesi.clear();
    p_.aggiornaAperti();
    EXPECT_EQ(p_.scelte(), (std::set<std::string>{"Chrome|cookie", "Chrome|datiSiti"}));
    EXPECT_TRUE(p_.sospese().empty());
}

TEST_F(Privacy_, ContinuaRileggeEToglieSoloCheCeAncora) {
    p_.apri();
    ASSERT_TRUE(letto());
    p_.invertiScelta("Chrome|cookie");
    s_.disco.erase(s_.disco.begin() + 1);   // the chosen trace vanished meanwhile
    p_.continua();
    ASSERT_TRUE(letto());
    // The new reading dropped the only choice, so there is nothing to confirm and the panel stays
    // where it was.
    EXPECT_EQ(p_.passo(), Passo::scelta);
    EXPECT_TRUE(p_.scelte().empty());

    p_.invertiScelta("Safari|cronologia");
    p_.continua();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::conferma; }));
    QElapsedTimer t;
    t.start();
    p_.togli();
    EXPECT_EQ(p_.passo(), Passo::lavoro);
    p_.chiudi();
    EXPECT_TRUE(p_.aperto()) << "no closing while it works";
    p_.togli();   // a second press does nothing
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::fatta; }));
    // The step is asked to last 0.3 seconds; the limit of 290 ms leaves 10 ms for timer rounding.
    EXPECT_GE(t.elapsed(), 290) << "the working step stays on screen";
    EXPECT_EQ(s_.pulizie.size(), 1u);
    EXPECT_EQ(p_.esito()->fatte, std::vector<std::string>{"Safari|cronologia"});
    EXPECT_TRUE(p_.scelte().empty());
    p_.chiudi();
    EXPECT_FALSE(p_.aperto());
}

// Opening again resets the step and the outcome but does not cancel the removal under way: when it
// ends, the panel still moves to the end with its result.
TEST_F(Privacy_, ApriDuranteIlLavoroTornaAllaScelta) {
    p_.apri();
    ASSERT_TRUE(letto());
    p_.invertiScelta("Safari|cronologia");
    p_.continua();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::conferma; }));
    p_.togli();
    p_.apri();
    EXPECT_EQ(p_.passo(), Passo::scelta);
    EXPECT_FALSE(p_.esito().has_value());
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::fatta; }));
    EXPECT_TRUE(p_.esito().has_value());
    ASSERT_TRUE(letto());
}

class Rimedi_ : public ::testing::Test {
protected:
    void SetUp() override { prova::appDiProva(); }
    // Opens the gate even when an assertion ended the test early; otherwise the remedy would spin
    // forever.
    void TearDown() override { lascia_ = true; }
    std::atomic<bool> lascia_{true};
    std::atomic<bool> manca_{false};
    // The remedy spins until the gate opens, so it has to run off the test's thread: conferma
    // returns while the gate is still shut.
    PannelloRimedi p_{{[this](Rimedio) {
                           while (!lascia_) std::this_thread::yield();
                           return PannelloRimedi::Stato{Caso::fatto, "dns"};
                       },
                       0.2, [this](Rimedio) { return manca_ ? std::optional<std::string>("manca") : std::nullopt; }}};
};

TEST_F(Rimedi_, ChiediAnnullaEConferma) {
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fermo);
    p_.apri();
    p_.conferma(Rimedio::dns);
    p_.annulla(Rimedio::dns);
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fermo) << "nothing to confirm or cancel";
    p_.chiedi(Rimedio::dns);
    p_.annulla(Rimedio::dns);
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fermo);
    p_.chiedi(Rimedio::dns);
    // Shut before confirming, so the remedy cannot finish before the checks on the working state.
    lascia_ = false;
    p_.conferma(Rimedio::dns);
    EXPECT_TRUE(p_.alLavoro());
    p_.chiedi(Rimedio::dns);
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::lavoro) << "no new question while one works";
    p_.chiudi();
    EXPECT_TRUE(p_.aperto());
    lascia_ = true;
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p_.alLavoro(); }));
    EXPECT_EQ(p_.stato(Rimedio::dns), (PannelloRimedi::Stato{Caso::fatto, "dns"}));
    p_.chiudi();
    EXPECT_FALSE(p_.aperto());
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fatto) << "the outcome stays until the page opens again";
    p_.apri();
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fermo);

    // Where it cannot run, it is never asked for, so never run: no password is asked either.
    p_.chiudi();
    // Changed while the panel is closed, then opened again, so that the checks below start from a
    // fresh opening.
    manca_ = true;
    p_.apri();
    EXPECT_EQ(p_.nonDisponibile(Rimedio::dns), std::optional<std::string>("manca"));
    p_.chiedi(Rimedio::dns);
    p_.conferma(Rimedio::dns);
    EXPECT_EQ(p_.stato(Rimedio::dns).caso, Caso::fermo);
    EXPECT_FALSE(p_.alLavoro());
}

}  // namespace
}  // namespace velto
