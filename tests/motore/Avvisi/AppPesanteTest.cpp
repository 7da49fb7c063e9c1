/*
 * Checks which app an alert names as the heaviest, and the sentence built around it. piuPesante
 * chooses from a ready sample, appPesante takes its own reading from process tables, and
 * testoMemoria and testoCaldo turn the choice into text. An empty choice is a normal result along
 * the whole path and leads to a generic sentence. The process tables are written to temporary
 * folders, so the machine's real processes play no part.
 */
#include "motore/Avvisi/AppPesante.h"

#include <gtest/gtest.h>

#include "motore/Avvisi/TestiAvvisi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

VoceApp app(std::string id, std::string nome, std::optional<std::string> percorso, double cpu, std::uint64_t memoria) {
    return VoceApp{std::move(id), std::move(nome), std::move(percorso), cpu, memoria, 0};
}

TEST(AppPesante, LaPiuPesanteSenzaVelto) {
    // Velto's own process (4242) in the sampler's last reading.
    prova::CartellaTemporanea proc;
    prova::scriviProcesso(proc.percorso(), {.pid = 4242, .nome = "velto"});
    Processi campionatore(FontiProcessi{TabellaProcessi(proc.percorso()), [] { return std::uint64_t{1}; }, [] {
                              return std::vector<AppDesktop>{};
                          }});
    // The reading comes before the first call to piuPesante, so the sampler already holds process
    // 4242 when it is asked about it.
    campionatore.campiona();
    CampioneProcessi c;
    // Velto's two entries lead in both memory and processor, so a choice that failed to skip them
    // would show up at once.
    c.voci = {app("processo:velto", "Velto", "/usr/share/applications/velto.desktop", 90, 9'000'000'000),
              app("mac", "Velto", "/Applications/Velto.app", 80, 8'000'000'000),
              app("a", "Primo", std::nullopt, 30, 2'000'000'000), app("b", "Secondo", std::nullopt, 30, 2'000'000'000),
              app("c", "Terzo", std::nullopt, 45, 1'000'000'000)};
    EXPECT_EQ(piuPesante(c, campionatore, true, 4242)->nome, "Primo");   // equal memory: the first listed
    // The flag picks the measure: true compares memory, false the processor, where Terzo's 45
    // beats the two at 30 despite its smaller memory.
    EXPECT_EQ(piuPesante(c, campionatore, false, 4242)->nome, "Terzo");
    c.voci.resize(2);   // only Velto itself is busy
    EXPECT_EQ(piuPesante(c, campionatore, true, 4242), std::nullopt);
}

// Gigabytes here are units of 2^30 bytes, so 3ull << 30 reads "3 GB". The special wording is found
// through the app's path, whatever its letter case, or through the identifier when there is no
// path.
TEST(AppPesante, TestiDiMemoriaECaldo) {
    EXPECT_EQ(testoMemoria(std::nullopt), "Il computer è in affanno. Apri Velto per vedere cosa chiudere.");
    EXPECT_EQ(testoMemoria(app("x", "Firefox ESR", "/usr/share/applications/firefox-esr.desktop", 0, 3ull << 30)),
              "Firefox ESR usa 3 GB. Apri Velto per vedere cosa chiudere.");
    EXPECT_EQ(testoMemoria(app("x", "Claude", "/Applications/CLAUDE.app", 0, 1ull << 30)),
              "Claude e le sue chat usano 1 GB. Da Velto puoi alleggerirlo.");
    EXPECT_EQ(testoMemoria(app("processo:claude-code", "claude", std::nullopt, 0, 1ull << 30)),
              "Claude e le sue chat usano 1 GB. Da Velto puoi alleggerirlo.");   // the identifier, without a path
    struct Caso { double cpu; std::string atteso; };
    // The limit of 5 is applied before rounding: 4.9 would print as 5% but still gets the generic
    // text. Above it, halves round up, so 12.5 gives 13% and 12.4 gives 12%.
    const Caso casi[] = {
        {4.9, testoCaldoGenerico},
        {5, "Il sistema lo sta rallentando per raffreddarlo. Lavora di più GIMP (5% del processore)."},
        {12.5, "Il sistema lo sta rallentando per raffreddarlo. Lavora di più GIMP (13% del processore)."},
        {12.4, "Il sistema lo sta rallentando per raffreddarlo. Lavora di più GIMP (12% del processore)."},
    };
    for (const auto& c : casi) EXPECT_EQ(testoCaldo(app("g", "GIMP", std::nullopt, c.cpu, 0)), c.atteso) << c.cpu;
    EXPECT_EQ(testoCaldo(std::nullopt), testoCaldoGenerico);
}

TEST(AppPesante, DalleTabelleDelKernel) {
    prova::CartellaTemporanea proc;
    prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "leggero", .residenti = 100});
    prova::scriviProcesso(proc.percorso(), {.pid = 11, .nome = "pesante", .residenti = 50'000});
    // The largest process is the caller's own: 12 is passed to appPesante below, so its 90,000 is
    // skipped and 50,000 wins over 100.
    prova::scriviProcesso(proc.percorso(), {.pid = 12, .nome = "io", .residenti = 90'000});
    // Builds its sources from proc by reference, so it may be called just while that folder is
    // alive.
    auto fonti = [&] {
        return FontiProcessi{TabellaProcessi(proc.percorso()), [] { return std::uint64_t{5'000'000'000}; },
                             [] { return std::vector<AppDesktop>{}; }};
    };
    const auto scelta = appPesante(true, 0, 12, fonti());
    ASSERT_TRUE(scelta);
    EXPECT_EQ(scelta->nome, "pesante");
    // A table that cannot be read names nobody: the generic text follows.
    EXPECT_EQ(appPesante(true, 0, 12, FontiProcessi{TabellaProcessi(proc / "manca"), {}, {}}), std::nullopt);
}

}  // namespace
}  // namespace velto
