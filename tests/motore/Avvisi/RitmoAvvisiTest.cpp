/*
 * Checks how often an alert may be shown. Each call to ammettiAvviso looks at the switch of its
 * kind, then at the time recorded for its key in the settings, and returns either the alert to
 * show or nothing. An admitted alert leaves its time in that record, which later calls in the same
 * test read back, so the order of calls matters. Times are passed in as seconds, so hours go by
 * without waiting.
 */
#include "motore/Avvisi/RitmoAvvisi.h"

#include <gtest/gtest.h>

#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::CartellaTemporanea;

constexpr double t0 = 1'765'000'000;

// GoogleTest builds a new fixture for each test, so the settings start out empty and no record
// carries over.
class Ritmo : public ::testing::Test {
protected:
    // Leaves out the start of the run, the last argument of ammettiAvviso, so these tests see the
    // pacing without the rule for a new run.
    std::optional<AvvisoVisibile> manda(TipoAvviso t, double adesso, const std::string& chiave = "",
                                        bool forzato = false) {
        return ammettiAvviso(imp_, t, "titolo", "testo", chiave, forzato, adesso);
    }
    // A missing record reads as an empty map. A stored value of another type would make std::get
    // throw, so tests that store one call this after an alert has replaced it.
    MappaImpostazioni registro() const {
        const auto v = imp_.leggi(chiaveUltimiAvvisi);
        return v ? std::get<MappaImpostazioni>(v->valore) : MappaImpostazioni{};
    }
    CartellaTemporanea cartella_;
    // Declared after cartella_ because members are initialised in order and this path is built
    // from the folder.
    Impostazioni imp_{cartella_ / "p.plist"};
};

TEST_F(Ritmo, PrimoAvvisoMostratoERegistrato) {
    const auto a = manda(TipoAvviso::minaccia, t0, "/home/u/Scaricati/x.dmg");
    ASSERT_TRUE(a);
    // The identifier joins kind and key with a bar, so two files of the same kind are paced apart.
    EXPECT_EQ(*a, (AvvisoVisibile{"minaccia|/home/u/Scaricati/x.dmg", "titolo", "testo", "Apri l'Antivirus", true}));
    const auto r = registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.begin()->second, ValoreImpostazione{t0});
}

TEST_F(Ritmo, IntervalliPerChiave) {
    // Intervals are 21600 s for the disk, 1800 s for memory and heat, 3600 s for threats and the
    // Trash. The end belongs to the allowed side: 21600 s after is shown, 1799 s after is not.
    struct Caso { TipoAvviso tipo; std::string primaChiave, secondaChiave; double dopo; bool mostrato; };
    const Caso casi[] = {
        {TipoAvviso::disco, "", "", 21600 - 60, false},
        {TipoAvviso::disco, "", "", 21600, true},
        {TipoAvviso::disco, "", "grave", 60, true},   // the grave alert has a key of its own
        {TipoAvviso::memoria, "", "", 1799, false},
        {TipoAvviso::caldo, "", "", 1800, true},
        {TipoAvviso::minaccia, "/a", "/b", 10, true},
        {TipoAvviso::minaccia, "/a", "/a", 3599, false},
        {TipoAvviso::cestino, "x", "x", 3600, true},
    };
    for (const auto& c : casi) {
        // Clears the times left by the row before, which would otherwise hold back this row's
        // first alert.
        imp_.rimuovi(chiaveUltimiAvvisi);
        ASSERT_TRUE(manda(c.tipo, t0, c.primaChiave));
        EXPECT_EQ(manda(c.tipo, t0 + c.dopo, c.secondaChiave).has_value(), c.mostrato)
            << nomeAvviso(c.tipo) << " after " << c.dopo << " s";
    }
}

TEST_F(Ritmo, InterruttoreSpentoNonMostraNeRegistra) {
    impostaAvvisoAcceso(imp_, TipoAvviso::disco, false);
    EXPECT_FALSE(manda(TipoAvviso::disco, t0));
    EXPECT_TRUE(registro().empty());
    impostaAvvisoAcceso(imp_, TipoAvviso::disco, true);
    EXPECT_TRUE(manda(TipoAvviso::disco, t0 + 1));   // nothing was held back
    // A switch stored as text counts as on.
    imp_.scrivi(chiaveAvviso(TipoAvviso::memoria), {std::string("no")});
    EXPECT_TRUE(manda(TipoAvviso::memoria, t0));
}

// A forced alert passes both the switch and the pacing, twice within one second. It is recorded
// under "caldo|prova", not the plain "caldo" key, so the real alert at t0 + 2 finds nothing to
// wait for.
TEST_F(Ritmo, ProvaForzataNonFrenaLAvvisoVero) {
    impostaAvvisoAcceso(imp_, TipoAvviso::caldo, false);
    EXPECT_TRUE(manda(TipoAvviso::caldo, t0, "prova", true));
    EXPECT_TRUE(manda(TipoAvviso::caldo, t0 + 1, "prova", true));
    EXPECT_TRUE(registro().contains("caldo|prova"));
    impostaAvvisoAcceso(imp_, TipoAvviso::caldo, true);
    EXPECT_TRUE(manda(TipoAvviso::caldo, t0 + 2));
}

TEST_F(Ritmo, RegistroGuastoSostituito) {
    // The disk time alone would hold the alert back, being 10 s old against 21600. The text in the
    // other entry invalidates the whole record, which is then rewritten with the new alert alone.
    imp_.scrivi(chiaveUltimiAvvisi, {MappaImpostazioni{{"disco", {t0}}, {"caldo", {std::string("ieri")}}}});
    EXPECT_TRUE(manda(TipoAvviso::disco, t0 + 10));   // the broken record throttles nothing
    const auto r = registro();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r.contains("disco"));
    // Not a dictionary at all.
    imp_.scrivi(chiaveUltimiAvvisi, {std::string("rotto")});
    EXPECT_TRUE(manda(TipoAvviso::disco, t0 + 20));
    EXPECT_EQ(registro().size(), 1u);
}

TEST_F(Ritmo, VociVecchieCadonoA48Ore) {
    // 172800 s is exactly 48 hours and already too old, while 47 hours stays. The whole number
    // lies 100,000 s before t0, about 28 hours, so it is kept as well.
    imp_.scrivi(chiaveUltimiAvvisi, {MappaImpostazioni{{"minaccia|/vecchio", {t0 - 172800}},
                                                       {"minaccia|/recente", {t0 - 47 * 3600}},
                                                       {"cestino", {std::int64_t{1'764'900'000}}}}});
    // Old entries go when an admitted alert writes the record, so this one has to succeed before
    // the checks below mean anything.
    ASSERT_TRUE(manda(TipoAvviso::disco, t0));
    const auto r = registro();
    EXPECT_FALSE(r.contains("minaccia|/vecchio"));
    EXPECT_TRUE(r.contains("minaccia|/recente"));
    EXPECT_TRUE(r.contains("cestino"));   // a whole number is a moment too
}

// A file still dangerous when a new run of the app judges it again is told
// again, once: the pacing keeps repeats of this run away, not the first alert
// of a run. Other kinds stay paced across runs.
TEST_F(Ritmo, UnaMinacciaSiDiceUnaVoltaInOgniCorsa) {
    const double riavvio = t0 + 60;
    ASSERT_TRUE(ammettiAvviso(imp_, TipoAvviso::minaccia, "t", "x", "/d/xmr", false, t0, t0 - 3600));
    ASSERT_TRUE(ammettiAvviso(imp_, TipoAvviso::memoria, "t", "x", "", false, t0, t0 - 3600));
    // The recorded t0 lies before the start of this run, so it does not count, though just 65 s
    // have passed. The next call finds riavvio + 5, inside the run, and the 3600 s apply again.
    EXPECT_TRUE(ammettiAvviso(imp_, TipoAvviso::minaccia, "t", "x", "/d/xmr", false, riavvio + 5, riavvio))
        << "the first of the new run";
    EXPECT_FALSE(ammettiAvviso(imp_, TipoAvviso::minaccia, "t", "x", "/d/xmr", false, riavvio + 10, riavvio))
        << "a repeat of the same run";
    EXPECT_FALSE(ammettiAvviso(imp_, TipoAvviso::memoria, "t", "x", "", false, riavvio + 5, riavvio));
    impostaAvvisoAcceso(imp_, TipoAvviso::minaccia, false);
    // A path not used before rules out the pacing, which leaves the switch as the reason for the
    // refusal.
    EXPECT_FALSE(ammettiAvviso(imp_, TipoAvviso::minaccia, "t", "x", "/d/altro", false, riavvio + 20, riavvio))
        << "switched off, it is never told";
}

TEST_F(Ritmo, OrologioTornatoIndietro) {
    ASSERT_TRUE(manda(TipoAvviso::memoria, t0));
    // The clock goes back a day: the key stays quiet until t0 + 1800.
    EXPECT_FALSE(manda(TipoAvviso::memoria, t0 - 86400));
    EXPECT_FALSE(manda(TipoAvviso::memoria, t0 + 1799));
    EXPECT_TRUE(manda(TipoAvviso::memoria, t0 + 1800));
}

}  // namespace
}  // namespace velto
