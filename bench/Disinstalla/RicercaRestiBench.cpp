// The leftover search for one app on a home with 300 apps and 20,000 entries
// in the Library and XDG places: time per search, and how many times the
// package tools run per search (once each, whatever the number of apps).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway home and root on disk, points velto's process-wide places at them, then times
// the leftover search for one app and the listing of installed apps. Both benchmarks share one
// tree, made on the first call to casa(), which has to come before anything that reads
// velto::luoghi(). The package tools are replaced by scripts that log a line per run, so the tool
// count is the log's growth divided by the iterations.
constexpr int quanteApp = 300;
constexpr int quanteVoci = 20000;

struct CasaGrande {
    fs::path cartella;
    fs::path registroStrumenti;

    CasaGrande() {
        std::string modello = (fs::temp_directory_path() / "velto-bench-resti-XXXXXX").string();
        // mkdtemp writes the final name over the XXXXXX in place, hence the mutable string.
        cartella = ::mkdtemp(modello.data());
        velto::Luoghi l = velto::luoghi();
        l.casa = cartella / "casa";
        l.radice = cartella / "radice";
        l.datiUtente = l.casa / ".local/share";
        l.configUtente = l.casa / ".config";
        l.cacheUtente = l.casa / ".cache";
        velto::impostaLuoghi(l);
        registroStrumenti = cartella / "strumenti.log";
        for (const char* strumento : {"usr/sbin/pkgutil", "usr/bin/dpkg-query"}) {
            const fs::path p = l.radice / strumento;
            fs::create_directories(p.parent_path());
            // The script prints nothing and appends one line per run; the temporary stream is
            // closed by the end of this statement, so the file is complete before anything can
            // execute it.
            std::ofstream(p) << "#!/bin/sh\necho x >> '" << registroStrumenti.string() << "'\n";
            fs::permissions(p, fs::perms::owner_all);
        }
        for (int i = 0; i < quanteApp; ++i) {
            const fs::path bundle = l.radice / "Applications" / ("App" + std::to_string(i) + ".app");
            fs::create_directories(bundle / "Contents");
            velto::scriviPlistAtomico(bundle / "Contents/Info.plist",
                                      velto::ValoreImpostazione{velto::MappaImpostazioni{
                                          {"CFBundleIdentifier", velto::ValoreImpostazione{id(i)}},
                                          {"CFBundleName", velto::ValoreImpostazione{"App" + std::to_string(i)}}}});
        }
        const std::vector<fs::path> luoghi{
            l.casa / "Library/Application Support", l.casa / "Library/Caches", l.casa / "Library/Preferences",
            l.casa / "Library/Containers", l.casa / "Library/Logs", l.casa / "Library/Saved Application State",
            l.casa / "Library/LaunchAgents", l.radice / "Library/Application Support", l.radice / "Library/Caches",
            l.radice / "Library/Preferences", l.casa / ".config", l.casa / ".local/share", l.casa / ".cache",
            l.casa / ".local/state", l.casa / ".var/app"};
        for (const auto& luogo : luoghi) fs::create_directories(luogo);
        // Entry i belongs to app i % 300 and goes to place i % 15. As 300 is a multiple of 15, an
        // app's entries share one place: app 7 gets i = 7, 307, 607 and so on, 67 files in the
        // root's Library/Application Support, such as com.vendor7.app7.307.plist.
        for (int i = 0; i < quanteVoci; ++i) {
            const fs::path& luogo = luoghi[static_cast<std::size_t>(i) % luoghi.size()];
            std::ofstream(luogo / (id(i % quanteApp) + "." + std::to_string(i) + ".plist"));
        }
    }
    ~CasaGrande() {
        // With an error code a failed removal can't throw out of the destructor, which would end
        // the process.
        std::error_code ec;
        fs::remove_all(cartella, ec);
    }

    static std::string id(int i) { return "com.vendor" + std::to_string(i) + ".app" + std::to_string(i); }

    // Counts runs since the tree was built, so callers subtract an earlier reading; a log not yet
    // created gives 0.
    long corseStrumenti() const {
        std::ifstream f(registroStrumenti);
        long righe = 0;
        for (std::string r; std::getline(f, r);) ++righe;
        return righe;
    }
};

CasaGrande& casa() {
    static CasaGrande c;
    return c;
}

velto::AppDaTogliere appDiProva() {
    velto::AppDaTogliere a;
    a.percorso = (velto::luoghi().radice / "Applications/App7.app").string();
    a.nome = "App7";
    a.bid = CasaGrande::id(7);
    return a;
}

void BM_CercaRestiDiUnApp(benchmark::State& state) {
    casa();
    // Listed before the count is read, so any tool runs it causes stay out of the per-search
    // figure.
    const auto installate = velto::Disinstalla::idDelleAppInstallate();
    const auto app = appDiProva();
    const long prima = casa().corseStrumenti();
    std::size_t trovati = 0;
    for (auto _ : state) {
        const auto d = velto::Disinstalla::cercaResti(app, installate);
        trovati = d.resti.size();
        benchmark::DoNotOptimize(d);
    }
    state.counters["resti"] = static_cast<double>(trovati);
    // For example, 40 new lines over 20 iterations give 2, one run of each tool per search.
    state.counters["strumenti_per_ricerca"] =
        static_cast<double>(casa().corseStrumenti() - prima) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CercaRestiDiUnApp)->Unit(benchmark::kMillisecond);

void BM_AppInstallateConIdentificativi(benchmark::State& state) {
    casa();
    std::size_t quante = 0;
    for (auto _ : state) quante = velto::Disinstalla::idDelleAppInstallate().size();
    state.counters["app"] = static_cast<double>(quante);
}
BENCHMARK(BM_AppInstallateConIdentificativi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
