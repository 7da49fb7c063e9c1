// The performance rows at their thresholds: texts, levels and the order of
// the rows, from readings built by hand.
#include "motore/Controlli/RighePrestazioni.h"

#include <gtest/gtest.h>

#include "supporto/ServizioBGDiProva.h"

#include "motore/Controlli/AppFerme.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Controlli/Salute.h"
#include "motore/Formato/Lingua.h"
#include "motore/Monitor/ServiziMonitor.h"
#include "motore/Monitor/TestiPannello.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;
// Memory rows count in binary units but print "MB", so 256 * MiB is expected as "256 MB".
constexpr std::uint64_t MiB = 1024 * 1024;

// Percentages and watts are written in the user's locale: Italian here.
class RighePrestazioni : public ::testing::Test {
protected:
    void SetUp() override { impostaLingua(Lingua{"it_IT", "UTC"}); }
    // The language is global to the process, and leaving it set would change the decimal separator
    // in tests that run later.
    void TearDown() override { impostaLingua(std::nullopt); }
};

// Reduces rows to title and value so that a whole list is compared at once. Levels are lost here
// and need their own checks.
std::vector<std::pair<std::string, std::string>> testi(const std::vector<RigaRisultato>& r) {
    std::vector<std::pair<std::string, std::string>> t;
    for (const auto& x : r) t.emplace_back(x.testo, x.valore);
    return t;
}

TEST_F(RighePrestazioni, TestoAccesoDa) {
    // Time is cut down to whole units, never rounded up: 119 minutes is still 1 hour. Anything
    // under a minute, even a negative reading, reads as 1 minute. The huge value must be capped
    // before conversion: 694,444,444,444 days are 999,999,999,999,360 minutes, and the 640 left to
    // reach 10^15 give the 10 hours.
    const std::pair<double, const char*> casi[] = {
        {30, "acceso da 1 minuto"},       {59 * 60, "acceso da 59 minuti"},    {60 * 60, "acceso da 1 ora"},
        {119 * 60, "acceso da 1 ora"},    {120 * 60, "acceso da 2 ore"},       {1440 * 60, "acceso da 1 giorno"},
        {1500 * 60, "acceso da 1 giorno e 1 ora"}, {2880 * 60, "acceso da 2 giorni"},
        {3000 * 60, "acceso da 2 giorni e 2 ore"}, {-5, "acceso da 1 minuto"},   {1e300, "acceso da 694444444444 giorni e 10 ore"},
    };
    for (const auto& [secondi, atteso] : casi) EXPECT_EQ(testoAccesoDa(secondi), atteso) << secondi;
    // Seven days are 604,800 seconds. One second less keeps the plain title and drops the
    // remaining 59 minutes from the value; at exactly seven days the row advises a restart.
    EXPECT_EQ(rigaAccesoDa(604799).testo, "Ultimo riavvio");
    EXPECT_EQ(rigaAccesoDa(604799).valore, "6 giorni e 23 ore");
    EXPECT_EQ(rigaAccesoDa(604800).testo, "Conviene riavviarlo");
    EXPECT_EQ(rigaAccesoDa(604800).livello, Livello::attenzione);
}

TEST_F(RighePrestazioni, TestoWattNellaLinguaItaliana) {
    // Precision shrinks as the figure grows: two decimals at 0.5, one just below ten, none at
    // 12.4. That is why 9.99 becomes "10,0 W" and not "10 W". The lower limit is inclusive, so
    // 0.01 is written out.
    const std::pair<double, const char*> casi[] = {{0.009, "meno di 0,01 W"}, {0.01, "0,01 W"}, {0.5, "0,50 W"},
                                                  {9.99, "10,0 W"},          {12.4, "12 W"}};
    for (const auto& [w, atteso] : casi) EXPECT_EQ(testoWatt(w), atteso) << w;
}

TEST_F(RighePrestazioni, MemoriaAlleSoglie) {
    // Cache and swap start one byte under their limits of 256 MiB and 2 GiB, so neither gets a
    // row.
    MemoriaSistema m{8 * 1024 * MiB, 4 * 1024 * MiB, 256 * MiB - 1, 2048 * MiB - 1, 0, 1};
    EXPECT_EQ(testi(righeMemoria(m)), (std::vector<std::pair<std::string, std::string>>{
                                          {"Memoria", "pressione normale"}, {"Memoria usata", "4 GB su 8 GB"}}));
    // Both limits are inclusive: reaching them exactly adds the third and fourth rows.
    m.cache = 256 * MiB;
    m.swap = 2048 * MiB;
    m.pressione = 4;
    const auto r = righeMemoria(m);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].valore, "pressione alta");
    EXPECT_EQ(r[2].valore, "256 MB, la libera il sistema");
    EXPECT_EQ(r[3].testo, "Swap (memoria sul disco)");
    EXPECT_EQ(r[3].livello, Livello::attenzione);
}

TEST_F(RighePrestazioni, ConsumiEStrumenti) {
    const std::vector<VoceApp> app{{"a", "Alfa", {}, 0, 0, 0.3}, {"b", "Beta", {}, 0, 0, 0.3}};
    auto r = righeConsumi(app, {}, {}, 8);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].testo, "Consuma più batteria: Alfa");   // equal power: the first
    EXPECT_EQ(r[0].livello, Livello::info);
    // The row needs at least 0.3 of power; 0.29 gives no row at all, and above 5 it becomes a
    // warning.
    EXPECT_TRUE(righeConsumi({{"a", "Alfa", {}, 0, 0, 0.29}}, {}, {}, 8).empty());
    EXPECT_EQ(righeConsumi({{"a", "Alfa", {}, 0, 0, 5.01}}, {}, {}, 8)[0].livello, Livello::attenzione);

    // On 8 cores 0.7 % is more than five percent of one core; 600 MB is heavy at any share.
    const std::vector<Strumenti::Misura> strumenti{{"Leggero", 1, 0.6, 100 * MiB, 0}, {"Svelto", 1, 0.7, 0, 0},
                                                   {"Grosso", 2, 0, 600 * 1000 * 1000, 0}};
    // Leggero stays out of the heavy rows because 0.6 % of 8 cores is 4.8 % of one core. The total
    // still includes it: 100 MiB plus 600,000,000 bytes is 672.2 binary megabytes, and 0.6 + 0.7 +
    // 0 gives 1.3 %. The two messaging apps share a single row, with their figures in the same
    // order as their names.
    r = righeConsumi({}, strumenti, {{"WhatsApp", 3, 1, 300 * MiB, 0}, {"Telegram", 1, 1, 200 * MiB, 0}}, 8);
    EXPECT_EQ(testi(r), (std::vector<std::pair<std::string, std::string>>{
                            {"I tuoi strumenti (3 accesi)", "672,2 MB · 1,3%"},
                            {"Svelto pesa", "Zero KB · 0,7%"},
                            {"Grosso pesa", "572,2 MB · 0,0%"},
                            {"WhatsApp · Telegram", "300 MB · 200 MB"}}));
    EXPECT_EQ(r[0].livello, Livello::attenzione);
    // Leggero alone keeps the total row good, so the warning above comes from what the other two
    // tools add.
    EXPECT_EQ(righeConsumi({}, {strumenti[0]}, {}, 8)[0].livello, Livello::bene);
}

TEST_F(RighePrestazioni, Salute) {
    // With no swap used and no disk health read, those two rows are left out, while temperature,
    // restarts and crashes are always expected. 72.5 degrees rounds up to 73.
    Salute::Lettura l;
    l.termico = 1;
    l.gradi = 72.5;
    auto r = righeSalute(l);
    EXPECT_EQ(testi(r), (std::vector<std::pair<std::string, std::string>>{
                            {"Temperatura", "73 °C"}, {"Riavvii improvvisi", "nessuno"}, {"App chiuse da sole", "nessuna"}}));
    // The degrees are still 72.5 here, but a raised thermal state replaces them in the text.
    l.termico = 2;
    l.swapUsato = 2048 * MiB;
    l.discoSano = false;
    l.panic = {Orologio::Istante{}};
    l.crash = {{"Editor", 5}};
    r = righeSalute(l);
    EXPECT_EQ(testi(r), (std::vector<std::pair<std::string, std::string>>{
                            {"Swap (memoria sul disco)", "2 GB"},
                            {"Temperatura", "rallentato dal caldo"},
                            {"Salute del disco", "segnala un guasto"},
                            {"Riavvii improvvisi", "1 in 30 giorni"},
                            {"App chiuse da sole", "5, più spesso Editor"}}));
    EXPECT_EQ(r[4].livello, Livello::attenzione);

    Salute::Lettura una;
    // A single crash names no app and stays informative. Index 2 is the crash row because swap and
    // disk health are missing from this reading.
    una.crash = {{"Uno", 1}};
    EXPECT_EQ(righeSalute(una)[2].valore, "1 in 30 giorni");
    EXPECT_EQ(righeSalute(una)[2].livello, Livello::info);
    Salute::Lettura quindici;
    // Fifteen apps crash once each, so no app stands out and none is named. The level follows the
    // total, not the highest count of one app.
    for (int i = 0; i < 15; ++i) quindici.crash.emplace_back("App" + std::to_string(i), 1);
    EXPECT_EQ(righeSalute(quindici)[2].valore, "15 in 30 giorni");
    EXPECT_EQ(righeSalute(quindici)[2].livello, Livello::attenzione);
    Salute::Lettura enorme;   // counts that overflow saturate instead of stopping the program
    // The sum has to be taken in more than 32 bits: three times 2,147,483,647 is 6,442,450,941. On
    // a tie the first app is the one named.
    enorme.crash = {{"A", INT32_MAX}, {"B", INT32_MAX}, {"C", INT32_MAX}};
    EXPECT_EQ(righeSalute(enorme)[2].valore, "6442450941, più spesso A");
}

TEST_F(RighePrestazioni, AppPiuAttivaEServiziEBatteria) {
    const std::vector<VoceApp> app{{"velto", "Velto", "/opt/Velto.app", 90},   {"c", "Claude", "/x/CLAUDE.app", 80},
                                   {"a", "Alfa", {}, 30},                      {"b", "Beta", {}, 30}};
    // The two busiest entries, Velto itself and Claude, are dropped before the choice, so the row
    // goes to Alfa at 30 although others score 80 and 90. Beta has the same share, and the earlier
    // entry wins.
    const auto candidate = appCandidate(app);
    ASSERT_EQ(candidate.size(), 2u);
    auto r = rigaAppPiuAttiva(candidate);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->testo, "Lavora di più: Alfa");
    EXPECT_EQ(r->livello, Livello::info);
    // A share of 0.4 is too small to name anyone, so there is no row. The warning starts above 30:
    // 30 is still informative, 30.1 is not.
    EXPECT_FALSE(rigaAppPiuAttiva({{"a", "Alfa", {}, 0.4}}));
    EXPECT_EQ(rigaAppPiuAttiva({{"a", "Alfa", {}, 30.1}})->livello, Livello::attenzione);
    EXPECT_EQ(rigaAppBloccate(0).valore, "nessuna");
    // An unknown thermal state is not reported as normal: it has its own text and a neutral level,
    // unless degrees were read.
    EXPECT_EQ(rigaTemperatura(termicoIgnoto, std::nullopt).valore, "non si legge su questo computer");
    EXPECT_EQ(rigaTemperatura(termicoIgnoto, std::nullopt).livello, Livello::info);
    EXPECT_EQ(rigaTemperatura(termicoIgnoto, 61.0).valore, "61 °C") << "degrees read without a thermal state";
    EXPECT_EQ(rigaTemperatura(0, std::nullopt).valore, "normale");
    EXPECT_EQ(termicoGrezzo(std::nullopt), termicoIgnoto);
    EXPECT_EQ(rigaAppBloccate(1).testo, "App che non rispondono");

    // Three services for the three cases: one running, one switched off, and one that is suspect
    // but not running.
    ServizioBG acceso = prova::servizioDiProva("a.service", 4), spento = prova::servizioDiProva("b.service"), sospetto = prova::servizioDiProva("c.service");
    spento.spento = true;
    sospetto.sospetto = "strano";
    // No services at all gives no row, whereas a list holding only switched-off ones still gives a
    // row with a count of 0.
    EXPECT_TRUE(righeServiziInBackground({}).empty());
    EXPECT_EQ(testi(righeServiziInBackground({spento})),
              (std::vector<std::pair<std::string, std::string>>{{"Servizi in background", "0, nessuno acceso"}}));
    // The switched-off service is not counted, which leaves 2, and of those only the first is
    // running. The suspect one counts in the first row and again in its own.
    EXPECT_EQ(testi(righeServiziInBackground({acceso, spento, sospetto})),
              (std::vector<std::pair<std::string, std::string>>{{"Servizi in background", "2, 1 acceso"},
                                                                {"Servizi sospetti", "1"}}));
    // 80 percent is still good and 79 is the first warning.
    EXPECT_EQ(rigaBatteria({80, 0}).livello, Livello::bene);
    EXPECT_EQ(rigaBatteria({79, 312}).testo, "Batteria (312 cicli)");
    EXPECT_EQ(rigaBatteria({79, 312}).valore, "79%");
    EXPECT_EQ(rigaBatteria({79, 312}).livello, Livello::attenzione);
}

TEST_F(RighePrestazioni, AppFermeDaSeiMesi) {
    // Forty years past the clock's zero, so going back a year or so still gives a date after it.
    const auto adesso = Orologio::Istante{} + std::chrono::hours(24 * 365 * 40);
    // Builds an app of 1.5 MB last used the given time before now; the flag sets the field tua,
    // which keeps the app out of the row.
    auto app = [&](std::chrono::seconds fa, bool tua = false) {
        AppDaTogliere a;
        a.byte = 1'500'000;
        a.ultimoUso = Momento::da(adesso - fa);
        a.tua = tua;
        return a;
    };
    // Six months are counted as 180 days of 86,400 seconds.
    const auto seiMesi = std::chrono::seconds(15'552'000);
    AppDaTogliere maiAperta;
    maiAperta.byte = 9;
    // Three reasons not to count: used exactly six months ago, since the limit must be passed; no
    // last use known; and marked tua, however old.
    EXPECT_EQ(righeAppFerme({app(seiMesi), maiAperta, app(seiMesi * 2, true)}, adesso)[0].valore, "nessuna");
    // One second past the limit is enough. Two apps of 1.5 MB add up to the 3 MB shown.
    const auto r = righeAppFerme({app(seiMesi + std::chrono::seconds(1)), app(seiMesi * 2)}, adesso);
    EXPECT_EQ(r[0].testo, "App ferme da 6 mesi: 2");
    EXPECT_EQ(r[0].valore, "3 MB, da Disinstalla app");
}

TEST_F(RighePrestazioni, SaluteDelDiscoDaSmartctl) {
    // Three outcomes are kept apart: true and false come only from an explicit "passed", while a
    // missing field, other JSON, broken text or empty output all mean unknown. Reading unknown as
    // false would report a failing disk.
    const std::pair<const char*, std::optional<bool>> casi[] = {
        {R"({"smart_status":{"passed":true}})", true},
        {R"({"smart_status":{"passed":false}})", false},
        {R"({"smart_status":{}})", std::nullopt},
        {R"({"smartctl":{"exit_status":2}})", std::nullopt},
        {"non json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(saluteDaSmartctl(testo), atteso) << testo;
    EXPECT_TRUE(trovaAppBloccate().empty());
}

// The app's own services measure the performance section: without its probes
// the check's third section showed nothing at every grade.
TEST(ServiziDellApp, MisuranoLePrestazioni) {
    const auto servizi = ServiziControlli::predefiniti();
    // Fatal, because the next check dereferences the probes.
    ASSERT_TRUE(servizi.sondePrestazioni);
    EXPECT_TRUE(servizi.sondePrestazioni->memoria && servizi.sondePrestazioni->strumenti &&
                servizi.sondePrestazioni->nuovoMinuto);
}

}  // namespace
}  // namespace velto
