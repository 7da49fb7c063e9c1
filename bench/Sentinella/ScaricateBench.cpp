// The time from arrival to the installed rules' verdict, with a download
// beside them, for 100 arrivals (five EICAR copies among plain files) handed
// to the product's check child as the watchdog hands them:
// - a download of one rule that takes minutes on any file;
// - a download of 360,000 rules (goal: every installed verdict under 2 s).
// The figure is the time until the child has written the installed verdict
// of all 100; the download's own pass goes on after it and is not counted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Sentinella/FlussoArrivi.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;

const std::string eicar = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

// The download's text compiled and sealed as this run's preparation leaves it.
ScaricatePerIFigli preparate(const std::string& testo) {
    const auto regole = compilaScaricate(testo);
    Descrittore fd = creaInsiemeDaRiempire();
    if (!regole || !fd.valido()) return {};
    const auto scritto = scriviInsieme(fd.get(), *regole);
    if (!scritto || !sigillaInsieme(fd.get())) return {};
    return scaricatePronte(std::make_shared<const Descrittore>(std::move(fd)), scritto->impronta);
}

void centoArrivi(benchmark::State& stato, const std::string& testo) {
    prova::CartellaTemporanea t;
    std::vector<std::string> percorsi;
    for (int i = 0; i < 100; ++i) {
        const fs::path p = t / ("arrivo" + std::to_string(i) + (i % 20 == 0 ? ".com" : ".txt"));
        // One letter carries a mark the large download's rules know: its pass is seen to run.
        prova::scriviFile(p, i % 20 == 0 ? eicar
                             : i == 7   ? std::string("segno-generato-7-fine\n")
                                        : "una lettera qualunque, la numero " + std::to_string(i) + "\n");
        percorsi.push_back(p.string());
    }
    const ScaricatePerIFigli scaricate = preparate(testo);
    if (!scaricate.insieme) {
        stato.SkipWithError("il download non si compila");
        return;
    }
    double somma = 0;
    for (auto _ : stato) {
        RichiestaProcesso r;
        r.eseguibile = eseguibileCorrente().parent_path() / "Velto";
        r.argomenti = {"--controlla-arrivi"};
        r.argomenti.insert(r.argomenti.end(), percorsi.begin(), percorsi.end());
        r.erroreInUscita = false;
        r.limite = std::chrono::seconds(90);
        consegnaAlFiglio(scaricate, r);
        const auto inizio = std::chrono::steady_clock::now();
        std::optional<double> tutti;
        std::set<std::string> giudicati, pericolosi;
        FlussoArrivi::Lettore lettore(percorsi);
        r.suUscita = [&](std::string_view pezzo) {
            lettore.ricevi(pezzo, [&](std::size_t posto) {
                const EsitoArrivo* e = lettore.esito(posto);
                if (!e || lettore.stato(posto) != FlussoArrivi::Stato::giudicato) return;
                giudicati.insert(e->percorso);
                if (e->livello == EsitoArrivo::Livello::pericoloso) pericolosi.insert(e->percorso);
            });
            if (!tutti && giudicati.size() == percorsi.size())
                tutti = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        };
        const auto esito = eseguiProcesso(r);
        if (!tutti) {
            stato.SkipWithError("il figlio non ha dato ogni verdetto");
            return;
        }
        // The five EICAR copies, by the installed rules, and the marked letter once the large download's pass ran.
        const std::size_t attesi = testo.find("segno-generato") != std::string::npos ? 6 : 5;
        if (pericolosi.size() != attesi || esito.scaduto) {
            stato.SkipWithError("i verdetti non sono quelli delle regole installate");
            return;
        }
        somma += *tutti;
        stato.counters["secondiDelFiglio"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    stato.counters["secondiAiVerdettiInstallati"] = somma / static_cast<double>(stato.iterations());
}

void BM_CentoArriviConUnaRegolaLenta(benchmark::State& stato) {
    centoArrivi(stato, "rule Lenta { condition: for all i in (0..8000000) : ( for all j in (0..100) : ( i + j >= 0 ) ) }\n");
}
BENCHMARK(BM_CentoArriviConUnaRegolaLenta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_CentoArriviCon360MilaRegole(benchmark::State& stato) {
    std::string testo;
    testo.reserve(360'000 * 80);
    for (int i = 0; i < 360'000; ++i)
        testo += "rule Linux_Generata_" + std::to_string(i) + " { strings: $a = \"segno-generato-" + std::to_string(i) +
                 "-fine\" condition: $a }\n";
    centoArrivi(stato, testo);
}
BENCHMARK(BM_CentoArriviCon360MilaRegole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
