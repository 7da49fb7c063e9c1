// Reading the traces of a browser profile that holds 100,000 files of site
// storage: the time of the reading itself, and how the interface thread fares
// while the privacy panel reads on its own thread (the longest gap between two
// ticks of a 10 ms timer, which stays near 10 ms when the window keeps answering).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "motore/Privacy/Privacy.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;
constexpr int fileNelProfilo = 100000;

// A home whose Chrome profile keeps `file` small files in IndexedDB, 1000 to a folder.
class CasaConProfilo {
public:
    explicit CasaConProfilo(int file) {
        std::string modello = (fs::temp_directory_path() / "velto-bench-privacy-XXXXXX").string();
        if (!mkdtemp(modello.data())) std::abort();
        casa_ = modello;
        const fs::path profilo = casa_ / ".config/google-chrome/Default";
        std::ofstream(profilo.parent_path() / "Local State");
        fs::create_directories(profilo);
        std::ofstream(profilo / "History") << std::string(40000, 'h');
        std::ofstream(profilo / "Cookies") << std::string(20000, 'c');
        const std::string contenuto(600, 'i');
        for (int i = 0; i < file; ++i) {
            const fs::path cartella = profilo / "IndexedDB" / ("https_sito" + std::to_string(i / 1000) + ".indexeddb.leveldb");
            if (i % 1000 == 0) fs::create_directories(cartella);
            std::ofstream(cartella / (std::to_string(i) + ".ldb")) << contenuto;
        }
    }
    ~CasaConProfilo() {
        std::error_code e;
        fs::remove_all(casa_, e);
    }
    const fs::path& casa() const { return casa_; }

private:
    fs::path casa_;
};

CasaConProfilo& casa() {
    static CasaConProfilo c(fileNelProfilo);
    return c;
}

void BM_LeggiProfilo100000(benchmark::State& stato) {
    std::size_t tracce = 0;
    for (auto _ : stato) tracce = velto::Privacy::leggi(casa().casa().string()).size();
    stato.counters["tracce"] = static_cast<double>(tracce);
}
BENCHMARK(BM_LeggiProfilo100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PannelloLeggeSenzaFermareLaFinestra(benchmark::State& stato) {
    static int argc = 1;
    static char nome[] = "bench_privacy";
    static char* argv[] = {nome, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    velto::Luoghi l = velto::luoghi();
    l.casa = casa().casa();
    velto::impostaLuoghi(l);
    double peggiore = 0, lettura = 0;
    for (auto _ : stato) {
        velto::PannelloPrivacy p;
        QElapsedTimer orologio, battito;
        QTimer tic;
        tic.setInterval(10);
        QObject::connect(&tic, &QTimer::timeout, [&] {
            peggiore = std::max(peggiore, static_cast<double>(battito.restart()));
        });
        orologio.start();
        battito.start();
        tic.start();
        p.leggi();
        while (p.leggendo()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lettura = static_cast<double>(orologio.elapsed());
        tic.stop();
    }
    stato.counters["lettura_ms"] = lettura;
    stato.counters["intervallo_massimo_ms"] = peggiore;
}
BENCHMARK(BM_PannelloLeggeSenzaFermareLaFinestra)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
