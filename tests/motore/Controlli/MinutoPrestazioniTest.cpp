// The minute of listening summed up: averages over every sample (the first,
// all zeros, included), bursts, power, the pressure, swap and heat rows, the
// busiest service; and what one sample reads besides the processes.
#include "motore/Controlli/MinutoPrestazioni.h"

#include <gtest/gtest.h>

#include "motore/Formato/Lingua.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;
// The swap figures are set in bytes, while the row shows them in binary megabytes.
constexpr std::uint64_t MiB = 1024 * 1024;

// The row tests fill m by hand and let righeDelMinuto turn it into rows, so they need no sampling
// and no waiting. The folder proc stays empty and stands in for the process table's root.
class Minuto : public ::testing::Test {
protected:
    // The expected values hold Italian text and a decimal comma, as in "0,05 W", so the language
    // is fixed here. TearDown clears it because the setting outlives the fixture.
    void SetUp() override { impostaLingua(Lingua{"it_IT", "UTC"}); }
    void TearDown() override { impostaLingua(std::nullopt); }

    prova::CartellaTemporanea proc;
    MisureMinuto m;

    // somma and watt are totals over the minute, which the rows divide by m.letture; punta is the
    // highest single sample.
    void app(const std::string& id, const std::string& nome, double somma, double punta, double watt = 0,
             std::optional<std::string> percorso = {}) {
        m.perApp.emplace_back(id, AppNelMinuto{nome, VoceApp{id, nome, percorso}, somma, punta, watt});
    }
    // Rebuilds the rows from m at each call, so a test can change m and ask again. The pointer
    // leads into righe_ and is good until the next call replaces that vector; it is null when no
    // row begins with the given text.
    const RigaRisultato* riga(const std::string& inizio) {
        righe_ = righeDelMinuto(m);
        for (const auto& r : righe_)
            if (r.testo.starts_with(inizio)) return &r;
        return nullptr;
    }
    std::vector<RigaRisultato> righe_;
};

TEST_F(Minuto, SenzaCampioniNessunaRiga) {
    // With no sample taken there is nothing to divide by, so the answer must be no rows at all.
    const MinutoPrestazioni nuovo({}, FontiProcessi{TabellaProcessi(proc.percorso()), [] { return std::uint64_t{1}; },
                                                    [] { return std::vector<AppDesktop>{}; }});
    EXPECT_TRUE(nuovo.righe().empty());
}

TEST_F(Minuto, MediePunteEConsumi) {
    m.letture = 30;
    app("claude", "Claude", 3000, 100, 30, "/opt/Claude.app");   // never named
    app("a", "Alfa", 30, 30, 1.2);          // 1 % on average with one peak of 30 %: bursts
    app("b", "Beta", 30 * 30, 30, 1.5);     // 30 % in every sample: no burst, busiest at exactly 30
    app("c", "Gamma", 30 * 30, 31);         // ties with Beta: Beta came first
    const auto* piu = riga("Nel minuto lavora di più: ");
    ASSERT_TRUE(piu);
    EXPECT_EQ(piu->testo, "Nel minuto lavora di più: Beta");
    EXPECT_EQ(piu->valore, "30% di media");
    EXPECT_EQ(piu->livello, Livello::info);
    const auto* scatti = riga("A scatti: ");
    ASSERT_TRUE(scatti);
    EXPECT_EQ(scatti->testo, "A scatti: Alfa");
    EXPECT_EQ(scatti->valore, "punte del 30%");
    EXPECT_EQ(riga("Consuma più batteria nel minuto: ")->testo, "Consuma più batteria nel minuto: Beta");
    // Beta's 1.5 over 30 readings is 0.05 W, ahead of Alfa's 1.2 / 30 = 0.04 W.
    EXPECT_EQ(riga("Consuma più batteria nel minuto: ")->valore, "0,05 W");

    // Entry 2 is Beta, by the order of the calls above. An average of 30.1 passes the limit of 30
    // and turns the row into a warning.
    m.perApp[2].second.somma = 30.1 * 30;
    EXPECT_EQ(riga("Nel minuto lavora di più: ")->livello, Livello::attenzione);
    // Beta falls to an average of 0.04 W and Alfa to zero, which is too little for the row to
    // appear.
    m.perApp[2].second.watt = 0.04 * 30;
    m.perApp[1].second.watt = 0;
    EXPECT_FALSE(riga("Consuma più batteria nel minuto: "));
}

TEST_F(Minuto, MemoriaSwapCaldoEServizi) {
    m.letture = 30;
    EXPECT_EQ(riga("Memoria nel minuto")->valore, "pressione sempre normale");
    EXPECT_FALSE(riga("Caldo"));
    EXPECT_FALSE(riga("Servizi"));
    // A sample counts for two seconds, so three of them make 6 s.
    m.pressioneAlta = 3;
    EXPECT_EQ(riga("Memoria nel minuto")->valore, "pressione alta per 6 s");
    // Growth of 355 - 100 = 255 MB gives no row; one megabyte more reaches 256 and does.
    m.swapInizio = 100 * MiB;
    m.swapFine = 355 * MiB;
    EXPECT_FALSE(riga("Lo swap"));
    m.swapFine = 356 * MiB;
    EXPECT_EQ(riga("Lo swap è cresciuto")->valore, "+256 MB in un minuto");
    m.gradiMassimi = 71.5;
    EXPECT_EQ(riga("Caldo massimo nel minuto")->valore, "72 °C");
    m.termicoMassimo = 2;
    EXPECT_EQ(riga("Caldo nel minuto")->valore, "rallentato dal caldo");
    m.servizi = {{"Stampa", 7}};
    EXPECT_EQ(riga("Servizi in background nel minuto")->valore, "tranquilli");
    m.cpuServizi = {{"Stampa", 29}, {"Rete", 30}};
    EXPECT_EQ(riga("Servizio più attivo: ")->testo, "Servizio più attivo: Rete");
}

TEST_F(Minuto, UnCampioneLeggePressioneSwapETemperatura) {
    // The probes hold giro by reference and use it as an index, so the loop below feeds them one
    // column per sample and must end at three.
    int giro = 0;
    const std::uint64_t swap[] = {10, 5, 40};
    const std::optional<double> gradi[] = {50.0, std::nullopt, 45.0};
    MinutoPrestazioni l({}, FontiProcessi{TabellaProcessi(proc.percorso()), [] { return std::uint64_t{1}; },
                                          [] { return std::vector<AppDesktop>{}; }},
                        LettureMinuto{[&] {
                                          MemoriaSistema mem;
                                          mem.swap = swap[giro];
                                          mem.pressione = giro == 1 ? 2 : 1;
                                          return mem;
                                      },
                                      [&] { return giro == 2 ? 1 : 0; }, [&] { return gradi[giro]; }});
    for (; giro < 3; ++giro) l.campiona();
    EXPECT_EQ(l.misure().letture, 3);
    EXPECT_EQ(l.misure().pressioneAlta, 1);
    // The start is the first sample's 10, not the lowest value, 5; the end is the last sample's
    // 40.
    EXPECT_EQ(l.misure().swapInizio, 10u);
    EXPECT_EQ(l.misure().swapFine, 40u);
    EXPECT_EQ(l.misure().termicoMassimo, 1);
    EXPECT_EQ(l.misure().gradiMassimi, 50.0);
}

}  // namespace
}  // namespace velto
