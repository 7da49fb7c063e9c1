/*
 * Checks how temperatures and their thresholds become a thermal state, then how this process
 * measures its own memory and counts its children. The thermal tests build a small sysfs tree in a
 * temporary folder and pass its path to statoTermico, so the real machine's sensors play no part.
 * The process tests use status text for the arithmetic and the live process for the rest.
 */
#include "piattaforma/StatoTermico.h"

#include <gtest/gtest.h>

#include "piattaforma/Processo.h"
#include "piattaforma/QuestoProcesso.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::CartellaTemporanea;
using prova::scriviFile;

// Writes one thermal zone as sysfs lays it out, in thousandths of a degree; the position of a pair
// in trip becomes the number in its file names.
void zona(const CartellaTemporanea& sys, int n, int temperatura, std::vector<std::pair<std::string, int>> trip) {
    const auto z = sys / ("class/thermal/thermal_zone" + std::to_string(n));
    scriviFile(z / "temp", std::to_string(temperatura) + "\n");
    for (std::size_t i = 0; i < trip.size(); ++i) {
        scriviFile(z / ("trip_point_" + std::to_string(i) + "_type"), trip[i].first + "\n");
        scriviFile(z / ("trip_point_" + std::to_string(i) + "_temp"), std::to_string(trip[i].second) + "\n");
    }
}

TEST(StatoTermico, ZoneESensoriControLeLoroSoglie) {
    struct Caso { int temperatura; std::optional<StatoTermico> atteso; };
    const Caso casi[] = {{50000, StatoTermico::nominale}, {85000, StatoTermico::serio}, {105000, StatoTermico::critico}};
    for (const auto& c : casi) {
        CartellaTemporanea sys;
        // Thresholds are inclusive: 85000 is already serio and 105000 critico. 50000 is past the
        // "active" mark and still nominale, so that kind does not raise the state.
        zona(sys, 0, c.temperatura, {{"active", 40000}, {"passive", 85000}, {"critical", 105000}});
        zona(sys, 1, 30000, {{"critical", 0}});   // an unset trip point counts for nothing
        EXPECT_EQ(statoTermico(sys.percorso()), c.atteso) << c.temperatura;
    }
    CartellaTemporanea sys;
    zona(sys, 0, 40000, {{"passive", 85000}});
    // 96000 lies between max 95000 and crit 100000, which gives serio, while the zone at 40000
    // alone would be nominale.
    scriviFile(sys / "class/hwmon/hwmon0/temp1_input", "96000\n");
    scriviFile(sys / "class/hwmon/hwmon0/temp1_max", "95000\n");
    scriviFile(sys / "class/hwmon/hwmon0/temp1_crit", "100000\n");
    EXPECT_EQ(statoTermico(sys.percorso()), StatoTermico::serio);   // the worst reading wins
}

TEST(StatoTermico, SenzaLettureNienteStato) {
    CartellaTemporanea vuota;
    EXPECT_EQ(statoTermico(vuota.percorso()), std::nullopt);
    CartellaTemporanea guasta;
    zona(guasta, 0, 0, {});
    scriviFile(guasta / "class/thermal/thermal_zone0/temp", "caldo\n");
    scriviFile(guasta / "class/hwmon/hwmon0/temp1_input", "70000\n");   // no mark to compare with
    EXPECT_EQ(statoTermico(guasta.percorso()), std::nullopt);
}

TEST(QuestoProcesso, ImprontaDallaStatoDelProcesso) {
    // The footprint is RssAnon plus VmSwap, 25600 + 1 = 25601 kB, shifted by 10 into bytes; VmRSS
    // is left out.
    EXPECT_EQ(improntaDaStato("Name:\tVelto\nVmRSS:\t 90000 kB\nRssAnon:\t   25600 kB\nVmSwap:\t       1 kB\n"),
              25601ull << 10);
    EXPECT_EQ(improntaDaStato("RssAnon:\t100 kB\n"), 100ull << 10);   // no swap line
    EXPECT_EQ(improntaDaStato("VmRSS:\t 90000 kB\n"), 0u);
    EXPECT_EQ(improntaDaStato("RssAnon:\tmolti kB\n"), 0u);
    EXPECT_GT(improntaDiQuestoProcesso(), 0u);
}

TEST(QuestoProcesso, ContaIFigli) {
    // The test process may already have children, so the count is compared with this starting
    // value.
    const int prima = contaProcessiFigli();
    ProcessoFiglio figlio;
    RichiestaProcesso r;
    r.eseguibile = "/bin/sleep";
    r.argomenti = {"30"};
    ASSERT_TRUE(figlio.avvia(r));
    EXPECT_EQ(contaProcessiFigli(), prima + 1);
    figlio.ferma();
    figlio.attendi();
}

}  // namespace
}  // namespace velto
