// The watchdog's figures:
// - from a file's creation in the downloads to its verdict in the history, for
//   1 and for 1,000 files (settling, batches of 40, the product's own check child);
// - the processor time the folder watcher takes on an idle home: goal nothing
//   between events.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "motore/Sentinella/Sentinella.h"
#include "motore/Sentinella/Vedetta.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;
using namespace std::chrono_literals;

// Times each round from the first file written until the watchdog is idle with the last file at
// the front of its arrivals. This thread stands in for the app's main loop: callbacks only queue
// work, and the polling loop below runs it.
void BM_DaCreazioneAVerdetto(benchmark::State& stato) {
    const int quanti = static_cast<int>(stato.range(0));
    std::mutex blocco;
    std::deque<std::function<void()>> coda;
    Sentinella::Ospite o;
    o.sulPrincipale = [&](std::function<void()> f) {
        std::lock_guard b(blocco);
        coda.push_back(std::move(f));
    };
    o.installata = [] { return true; };
    o.eseguibile = []() -> std::optional<std::string> { return (eseguibileCorrente().parent_path() / "Velto").string(); };
    int giro = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        prova::LuoghiDiProva luoghi;
        fs::create_directories(luoghi.casa() / "Downloads");
        Sentinella s(o);
        s.accendi(std::nullopt);
        const fs::path cartella = luoghi.casa() / "Downloads" / ("giro" + std::to_string(giro++));
        fs::create_directories(cartella);
        stato.ResumeTiming();
        for (int i = 0; i < quanti; ++i) prova::scriviFile(cartella / ("f" + std::to_string(i) + ".sh"), "#!/bin/sh\necho\n");
        // With 1,000 files this is f999.sh, with one file f0.sh.
        const std::string ultimo = (cartella / ("f" + std::to_string(quanti - 1) + ".sh")).string();
        const auto fine = std::chrono::steady_clock::now() + 600s;
        for (;;) {
            // The swap empties the queue under the lock and the tasks run after it is released. A
            // task that calls sulPrincipale locks the same non-recursive mutex, so running it
            // inside the lock would hang.
            std::deque<std::function<void()>> presi;
            {
                std::lock_guard b(blocco);
                presi.swap(coda);
            }
            for (auto& f : presi) f();
            // The last file at the front is not enough by itself: the round ends only when no
            // check is running and nothing waits in the queue.
            const bool fatto = !s.arrivi().empty() && s.arrivi().front().percorso == ultimo && !s.lavora() && s.inFila().empty();
            if (fatto) break;
            if (std::chrono::steady_clock::now() > fine) {
                stato.SkipWithError("i verdetti non arrivano");
                break;
            }
            // The pause between looks bounds the resolution: a verdict can be noticed about 1 ms
            // late.
            std::this_thread::sleep_for(1ms);
        }
    }
}
BENCHMARK(BM_DaCreazioneAVerdetto)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// std::clock counts the processor time of the whole process, the watcher's threads included, while
// this thread sleeps and adds almost nothing. 20 ms over the 2 s would be 1% of one core.
void BM_VedettaAFermo(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    for (const char* c : {"Downloads", "Desktop", ".local/share/Trash/files", ".config/autostart"}) {
        fs::create_directories(luoghi.casa() / c);
    }
    Vedetta v(false, [](std::vector<std::string>) {});
    v.avvia(std::nullopt);
    for (auto _ : stato) {
        const std::clock_t prima = std::clock();
        std::this_thread::sleep_for(2s);
        const double secondi = static_cast<double>(std::clock() - prima) / CLOCKS_PER_SEC;
        stato.counters["processore_su_2s_ms"] = secondi * 1000.0;
    }
    v.ferma();
}
// The reported time is just the sleep; the counter carries the result.
BENCHMARK(BM_VedettaAFermo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
