// Work run on many threads at once through the process's shared crew.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "motore/Analisi/Andatura.h"
#include "motore/Analisi/CorsaAnalisi.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace velto {
namespace {

// Callers at once from several threads, each with runs that start a call of
// their own: every index is done once, and no run of a call is still going,
// or starts, once the call has returned.
TEST(Parallelo, OgniChiamataFinisceConLeSueCorse) {
    struct Chiamata {
        std::atomic<bool> finita{false};
        std::atomic<int> corse{0};
        std::atomic<int> fuoriTempo{0};
        std::vector<std::atomic<int>> fatti = std::vector<std::atomic<int>>(200);
    };
    constexpr int chiamanti = 6;
    std::vector<std::shared_ptr<Chiamata>> chiamate;
    for (int k = 0; k < chiamanti; ++k) chiamate.push_back(std::make_shared<Chiamata>());
    std::vector<std::thread> fili;
    for (int k = 0; k < chiamanti; ++k)
        fili.emplace_back([c = chiamate[k]] {
            std::atomic<std::size_t> prossimo{0};
            suPiuFili(5, [&] {
                if (c->finita) ++c->fuoriTempo;
                ++c->corse;
                for (std::size_t i; (i = prossimo.fetch_add(1)) < c->fatti.size();) {
                    std::atomic<int> dentro{0};
                    perOgniInParallelo(3, [&](std::size_t) { ++dentro; });
                    if (dentro == 3) ++c->fatti[i];
                }
                if (c->finita) ++c->fuoriTempo;
            });
            c->finita = true;
        });
    for (auto& f : fili) f.join();
    for (const auto& c : chiamate) {
        EXPECT_EQ(c->fuoriTempo, 0);
        EXPECT_GE(c->corse, 1);
        EXPECT_LE(c->corse, 5);
        for (const auto& f : c->fatti) EXPECT_EQ(f, 1);
    }
}

// A run that asks for more runs of its call gets them while the call lasts,
// each inside it; asked for outside a run, or after the caller's own run has
// ended, nothing is added and nothing runs late.
TEST(Parallelo, AltreCorseSoloDentroLaChiamata) {
    altriFiliPerQuestaChiamata(3);   // outside any call: nothing to join
    std::atomic<int> corse{0};
    std::atomic<bool> finita{false};
    std::atomic<int> fuoriTempo{0};
    bool tutte = false;
    suPiuFili(1, [&] {
        if (finita) ++fuoriTempo;
        if (++corse > 1) return;
        altriFiliPerQuestaChiamata(3);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (corse < 4 && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
        tutte = corse == 4;
    });
    finita = true;
    EXPECT_TRUE(tutte) << "the runs asked for did not all come";
    EXPECT_EQ(corse, 4);
    EXPECT_EQ(fuoriTempo, 0);
}

constexpr const char* soloNelProcessoNuovo = "VELTO_PROVA_SQUADRA_SENZA_FILI";

// Every index of a loop done once, with `fili` runs asked for.
bool ogniIndiceUnaVolta(unsigned fili) {
    std::vector<std::atomic<int>> fatti(5000);
    std::atomic<std::size_t> prossimo{0};
    suPiuFili(fili, [&] {
        for (std::size_t i; (i = prossimo.fetch_add(1)) < fatti.size();) ++fatti[i];
    });
    std::atomic<int> giri{0};
    perOgniInParallelo(fatti.size(), [&](std::size_t i) { ++fatti[i], ++giri; });
    for (const auto& f : fatti)
        if (f != 2) return false;
    return giri == static_cast<int>(fatti.size());
}

// The address sanitizer reserves terabytes of shadow memory, so no limit on
// the address space can be set just above what the process uses: the check
// that needs this figure is left out of that build, and so is the figure.
#if !defined(__SANITIZE_ADDRESS__)
std::uint64_t spazioIndirizziByte() {
    std::ifstream stato("/proc/self/status");
    for (std::string riga; std::getline(stato, riga);)
        if (riga.starts_with("VmSize:")) return std::stoull(riga.substr(7)) * 1024;
    return 0;
}
#endif

// Run in a process of its own, so the crew is new: the system gives two
// threads and refuses the rest, then (under an address-space limit that
// leaves no room for a thread's stack) refuses every one. Each call still
// does all its work, with the threads it has, and nothing ends the process.
TEST(Parallelo, DISABLED_SenzaFiliNelProcessoNuovo) {
    if (!std::getenv(soloNelProcessoNuovo)) GTEST_SKIP() << "run by SenzaFiliLaSquadraFinisceIlLavoro";
    std::atomic<int> avviati{0};
    std::atomic<int> rifiutati{0};
    impostaAvvioFiliSquadra([&](std::function<void()> corpo) {
        if (avviati >= 2) {
            // A refusal may come as std::thread's own exception: the crew takes it as a no.
            if (++rifiutati % 2 == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return false;
        }
        ++avviati;
        return avviaFiloStaccato(std::move(corpo));
    });
    // The crew's first thread starts the others while the call goes on: the
    // refusals are awaited, never assumed to have come by the call's end.
    const auto finche = [](const std::function<bool()>& condizione) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condizione() && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
        return condizione();
    };
    ASSERT_TRUE(ogniIndiceUnaVolta(16));
    ASSERT_TRUE(finche([&] { return rifiutati >= 1; }));
    const int primi = rifiutati;
    ASSERT_TRUE(ogniIndiceUnaVolta(64));
    EXPECT_TRUE(finche([&] { return rifiutati > primi; })) << "a refused thread is tried again by a later call";
    EXPECT_EQ(avviati, 2);

    // The system's own refusal: no room for one more stack.
    prova::CartellaTemporanea cartella;
    GruppoLavori gruppo;
#if !defined(__SANITIZE_ADDRESS__)
    std::atomic<bool> fatto{false};
    const rlimit limite{spazioIndirizziByte() + (6u << 20), RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limite), 0);
    EXPECT_FALSE(avviaFiloStaccato([] {}));
    avviaNelGruppo(gruppo, [&] { fatto = true; });
    EXPECT_TRUE(fatto) << "the group's task runs on the caller when no thread starts";
    bool qui = false;
    suUnFiloOQui([&] { qui = true; });
    EXPECT_TRUE(qui) << "a background task runs on the caller when no thread starts";
    // An analysis asked for on a thread of its own runs on the caller, and
    // a child that keeps failing ends it as failed: no exception either way.
    Impostazioni impostazioni{cartella / "andatura.plist"};
    AndaturaAnalisi andatura{impostazioni};
    auto figlio = std::make_shared<FiglioAnalisi>();
    auto futuro = avviaAnalisiSpazio(GradoControllo::leggero, {}, figlio, ComandoFiglio{"/bin/false", std::nullopt},
                                     &andatura);
    EXPECT_EQ(futuro.get().avvisi, std::vector<std::string>{avvisoAnalisiNonRiuscita});
#endif
    EXPECT_TRUE(ogniIndiceUnaVolta(128));
    gruppo.attendi();
}

TEST(Parallelo, SenzaFiliLaSquadraFinisceIlLavoro) {
    EXPECT_EQ(prova::inProcessoNuovo("Parallelo.DISABLED_SenzaFiliNelProcessoNuovo", soloNelProcessoNuovo, "1"), 0);
}

}  // namespace
}  // namespace velto
