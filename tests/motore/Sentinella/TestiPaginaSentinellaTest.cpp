// The words of the antivirus page that show the arrival watchdog: its card's
// rows and the arrivals list.
#include "motore/Sentinella/TestiPaginaSentinella.h"

#include <gtest/gtest.h>

#include "motore/Formato/Lingua.h"

namespace velto {
namespace {

class TestiPaginaSentinella : public ::testing::Test {
protected:
    void SetUp() override { impostaLingua(Lingua{"it_IT", "Europe/Rome"}); }
    void TearDown() override { impostaLingua(std::nullopt); }
};

TEST_F(TestiPaginaSentinella, LeRigheDellaScheda) {
    using A = Sentinella::Accesso;
    auto s = righeSentinella({true, true, 2, A::nonInstallata});
    EXPECT_EQ(s[0].valore, "controlla…");
    EXPECT_EQ(s[1].valore, "–");
    EXPECT_EQ(s[1].livello, LivelloRiga::attenzione);
    s = righeSentinella({false, false, 0, A::si});
    EXPECT_EQ(s[0].valore, "spenta");
    EXPECT_EQ(s[0].livello, LivelloRiga::attenzione);
    EXPECT_EQ(s[1].valore, "sì");
    EXPECT_EQ(s[2].livello, LivelloRiga::info);
}

EsitoArrivo arrivo(std::string percorso, int secondi, EsitoArrivo::Livello l = EsitoArrivo::Livello::pulito) {
    EsitoArrivo a;
    a.percorso = std::move(percorso);
    a.data = Orologio::Istante{} + std::chrono::seconds(secondi);
    a.livello = l;
    return a;
}

TEST_F(TestiPaginaSentinella, GliArriviDellaPagina) {
    using L = EsitoArrivo::Livello;
    std::vector<EsitoArrivo> arrivi;
    for (int i = 0; i < 7; ++i) arrivi.push_back(arrivo("/d/" + std::to_string(i), 100 + i));
    // Nobody to look at: the first four others.
    auto p = arriviDellaPagina(arrivi, {});
    EXPECT_EQ(p.altri.size(), 4u);
    // Two to look at among seven: three others, never the two again.
    arrivi[1].livello = arrivi[4].livello = L::pericoloso;
    p = arriviDellaPagina(arrivi, {arrivi[1], arrivi[4]});
    EXPECT_EQ(p.daGuardare.size(), 2u);
    ASSERT_EQ(p.altri.size(), 3u);
    EXPECT_EQ(p.altri[0].percorso, "/d/0");
    EXPECT_EQ(p.altri[1].percorso, "/d/2");
    // A duplicate of an arrival to look at (same path, same second) is that arrival.
    arrivi.insert(arrivi.begin(), arrivo("/d/1", 101));
    p = arriviDellaPagina(arrivi, {arrivi[0], arrivi[2]});
    EXPECT_EQ(p.daGuardare.size(), 1u);
    for (const auto& a : p.altri) EXPECT_NE(a.percorso, "/d/1");

    EXPECT_EQ(titoloArrivi(true), "Arrivati e da guardare");
    EXPECT_EQ(titoloArrivi(false), "Ultimi arrivi, tutti a posto");
    EsitoArrivo s = arrivo("/tmp/x.dmg", 1);
    EXPECT_EQ(lineaArrivo(s, "D"), "/tmp/x.dmg · D");
    s.sito = "esempio.it";
    EXPECT_EQ(lineaArrivo(s, "D"), "/tmp/x.dmg · scaricato da esempio.it · D");
    s.lasciato = true;
    EXPECT_EQ(statoArrivoBreve(s), "lasciato");
    s.inQuarantena = "id";
    EXPECT_EQ(statoArrivoBreve(s), "in quarantena");
    // As the quarantine's list says of an item that kept its permission to run.
    EXPECT_EQ(statoArrivoBreve(s, true), "in quarantena, può ancora partire");

    // "Lascia" marks only the first of two with the same identifier, and nothing when none has it.
    EXPECT_TRUE(lasciaArrivo(arrivi, arrivo("/d/1", 101).id()));
    EXPECT_EQ(arrivi[0].lasciato, true);
    EXPECT_FALSE(arrivi[2].lasciato.has_value());
    const auto prima = arrivi;
    EXPECT_FALSE(lasciaArrivo(arrivi, "/nessuno|1"));
    EXPECT_EQ(arrivi, prima);
}

}  // namespace
}  // namespace velto
