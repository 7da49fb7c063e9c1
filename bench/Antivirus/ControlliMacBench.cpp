// The figures of the scan's Mac checks that need no root:
// - the signatures of 500 app bundles read in parallel (ad-hoc signed Mach-O
//   executables with hashed pages, so each reading hashes its code);
// - the fingerprints of 12 programs asked of a local registry (dnsmasq on
//   127.0.0.1) in the check's parallel form: well inside the 3 s that one
//   question may take;
// - every check on this machine as it is, the fingerprints apart (they would
//   ask the real registry): wall time, and the process's peak memory as a
//   counter, its own when run alone (--benchmark_filter=TuttiIControlli).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "motore/Antivirus/Configurazioni.h"
#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/Installazioni.h"
#include "motore/Antivirus/Nascondigli.h"
#include "motore/Antivirus/Scaricati.h"
#include "supporto/DnsDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;

double piccoMemoriaMiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_FirmeDi500App(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    prova::FirmaDiProva adHoc;
    adHoc.flag = 0x2;
    adHoc.conPagine = true;
    const std::string eseguibile = prova::machOSottile(prova::cpuArm64, adHoc, 256 * 1024);
    std::vector<std::string> percorsi;
    for (int i = 0; i < 500; ++i) {
        const std::string app = (t / ("App" + std::to_string(i) + ".app")).string();
        prova::scriviPacchettoApp(app, {{"CFBundleExecutable", "App"}, {"CFBundleIdentifier", "com.esempio.app"}},
                                  eseguibile);
        percorsi.push_back(app);
    }
    std::size_t adHocLette = 0;
    for (auto _ : stato) {
        const auto firme = firmeInParallelo(percorsi);
        adHocLette = static_cast<std::size_t>(std::count_if(
            firme.begin(), firme.end(), [](const FirmaMac& f) { return f.tipo == FirmaMac::Tipo::adhoc; }));
    }
    stato.counters["ad_hoc"] = static_cast<double>(adHocLette);   // every one: each signature was read
}
BENCHMARK(BM_FirmeDi500App)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImpronteDi12Programmi(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    std::vector<std::pair<std::string, std::string>> risposte;
    for (int i = 0; i < 13; ++i) {
        const std::string contenuto = "programma " + std::to_string(i) + std::string(1 << 20, 'x');
        prova::scriviFile(luoghi.casa() / ("Downloads/p" + std::to_string(i) + ".dmg"), contenuto);
        const std::string h = sha256Esadecimale(contenuto);
        risposte.push_back({h.substr(0, 32) + "." + h.substr(32) + "." + zonaRegistroImpronte, "1700000000 " + std::to_string(i)});
    }
    prova::DnsDiProva dns(risposte, zonaRegistroImpronte);
    if (!dns.pronto()) {
        stato.SkipWithError("dnsmasq non parte");
        return;
    }
    for (auto _ : stato) {
        ScansioneAntivirus scansione(ModoAntivirus::veloce, true);
        benchmark::DoNotOptimize(controlloImpronteInRete({}, {}, {}, {}, massimoCandidatiImpronte, scansione));
    }
}
BENCHMARK(BM_ImpronteDi12Programmi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TuttiIControlliSuQuestaMacchina(benchmark::State& stato) {
    for (auto _ : stato) {
        benchmark::DoNotOptimize(controllaFirmeDelleApp());
        benchmark::DoNotOptimize(controllaServiziAllAvvio());
        benchmark::DoNotOptimize(controllaNascondigli());
        benchmark::DoNotOptimize(installazioniRecenti());
        benchmark::DoNotOptimize(controllaConfigurazioni());
        benchmark::DoNotOptimize(controllaScaricati());
    }
    stato.counters["picco_MiB"] = piccoMemoriaMiB();
}
BENCHMARK(BM_TuttiIControlliSuQuestaMacchina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
