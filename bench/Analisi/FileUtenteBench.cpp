// The tour of the user's files on generated homes of 50,000 and 200,000 files
// beside `find -type f` of the same tree (files per second, and the memory
// the tour adds, which must stay flat as the home grows); the duplicates'
// whole-file fingerprint in its 4 MiB chunks beside `sha1sum` and `sha256sum`
// on one 1 GiB file; photo fingerprints per second on 12-megapixel JPEGs and
// on small PNGs (the similar-photos step allows 40 ms a photo). The homes and
// the files are made once and kept in the temporary folder.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <malloc.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AiutiBench.h"
#include "motore/Analisi/Sorgenti/Doppioni.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "piattaforma/ImprontaFoto.h"

namespace {

namespace fs = std::filesystem;
using velto::bench::esegui;
using velto::bench::Orologio;
using velto::bench::scrivi;

constexpr const char* nomiCartelle[] = {"Documenti", "Immagini", "Progetti", "Musica", "Scrivania"};

// A home of `file` files in the user's folders, 250 a folder, three levels deep.
fs::path casaDi(int file) {
    const fs::path casa = fs::temp_directory_path() / ("velto-bench-giro-" + std::to_string(file));
    const fs::path fatto = casa / ".completa";
    if (fs::exists(fatto)) return casa;
    fs::remove_all(casa);
    for (int n = 0; n < file; ++n) {
        const fs::path cartella = casa / nomiCartelle[n % 5] / ("a" + std::to_string(n / 25000)) /
                                  ("b" + std::to_string((n / 250) % 100));
        if (n % 250 < 5) fs::create_directories(cartella);
        scrivi(cartella / ("f" + std::to_string(n) + (n % 3 ? ".txt" : ".jpg")), std::string(100 + (n % 11) * 300, 'g'));
    }
    scrivi(fatto, "");
    return casa;
}

// The heap bytes in use: what the tour's tables hold while they live.
long heapKiB() { return static_cast<long>(::mallinfo2().uordblks / 1024); }

// The tour in a child of this process (a fresh heap): the memory its tables
// hold at the end of the walk, in KiB, and the folders they keep.
std::pair<long, long> giroInUnFiglio(const fs::path& casa) {
    int canale[2];
    if (::pipe(canale) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const long prima = heapKiB();
        velto::CorsaDelGiro corsa;
        corsa.grado = velto::GradoControllo::profondo;
        corsa.casa = casa.string();
        const auto t = velto::percorriFileUtente(corsa);
        long esiti[2] = {heapKiB() - prima, static_cast<long>(t.livelliPerCartella.size())};
        if (::write(canale[1], esiti, sizeof esiti) != sizeof esiti) ::_exit(1);
        ::_exit(0);
    }
    ::close(canale[1]);
    long esiti[2] = {-1, -1};
    if (::read(canale[0], esiti, sizeof esiti) != sizeof esiti) esiti[0] = -1;
    ::close(canale[0]);
    ::waitpid(pid, nullptr, 0);
    return {esiti[0], esiti[1]};
}

void GiroDellaCasa(benchmark::State& stato) {
    const int file = static_cast<int>(stato.range(0));
    const fs::path casa = casaDi(file);
    velto::CorsaDelGiro corsa;
    corsa.grado = velto::GradoControllo::profondo;
    corsa.casa = casa.string();
    for (auto _ : stato) {
        const auto inizio = Orologio::now();
        const auto t = velto::percorriFileUtente(corsa);
        benchmark::DoNotOptimize(t.byte);
        stato.SetIterationTime(std::chrono::duration<double>(Orologio::now() - inizio).count());
    }
    stato.counters["file_al_s"] = benchmark::Counter(static_cast<double>(file) * static_cast<double>(stato.iterations()),
                                                     benchmark::Counter::kIsRate);
    const auto [aggiunti, cartelle] = giroInUnFiglio(casa);
    stato.counters["tabelle_KiB"] = static_cast<double>(aggiunti);
    stato.counters["cartelle_tenute"] = static_cast<double>(cartelle);
    const auto find = esegui({"/usr/bin/find", casa.string(), "-type", "f"}, {});
    stato.counters["find_s"] = find.secondi;
    stato.counters["find_picco_KiB"] = static_cast<double>(find.piccoKiB);
}
BENCHMARK(GiroDellaCasa)->Arg(50000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const fs::path& fileGrande() {
    static const fs::path p = [] {
        const fs::path f = fs::temp_directory_path() / "velto-bench-impronta-1GiB";
        constexpr std::int64_t byte = 1073741824;
        if (!fs::exists(f) || static_cast<std::int64_t>(fs::file_size(f)) != byte) {
            std::string pezzo(4194304, '\0');
            for (std::size_t i = 0; i < pezzo.size(); ++i) pezzo[i] = static_cast<char>((i * 2654435761u) >> 13);
            std::string tutto;
            tutto.reserve(static_cast<std::size_t>(byte));
            for (int i = 0; i < 256; ++i) tutto += pezzo;
            scrivi(f, tutto);
        }
        return f;
    }();
    return p;
}

void ImprontaInteraDelDoppione(benchmark::State& stato) {
    const fs::path& f = fileGrande();
    const auto byte = static_cast<std::int64_t>(fs::file_size(f));
    for (auto _ : stato) benchmark::DoNotOptimize(velto::improntaDoppione(f.string(), byte));
    stato.SetBytesProcessed(byte * static_cast<std::int64_t>(stato.iterations()));
    for (const char* strumento : {"/usr/bin/sha1sum", "/usr/bin/sha256sum"}) {
        const auto e = esegui({strumento, f.string()}, {});
        stato.counters[std::string(fs::path(strumento).filename()) + "_MB_al_s"] =
            static_cast<double>(byte) / 1e6 / e.secondi;
    }
}
BENCHMARK(ImprontaInteraDelDoppione)->Unit(benchmark::kMillisecond)->Iterations(3);

// Photos made once: `quante` pictures of `larghezza` × `altezza`, as JPEG or PNG.
std::vector<std::string> fotoDi(int larghezza, int altezza, int quante, const char* estensione) {
    const fs::path cartella = fs::temp_directory_path() /
                              ("velto-bench-foto-" + std::to_string(larghezza) + "x" + std::to_string(altezza) + estensione);
    std::vector<std::string> percorsi;
    fs::create_directories(cartella);
    for (int i = 0; i < quante; ++i) {
        const fs::path p = cartella / ("IMG_" + std::to_string(i) + estensione);
        percorsi.push_back(p.string());
        if (fs::exists(p)) continue;
        VipsImage *rumore = nullptr, *morbido = nullptr, *colore = nullptr;
        vips_gaussnoise(&rumore, larghezza / 8, altezza / 8, "sigma", 60.0, "mean", 128.0, "seed", i, nullptr);
        vips_resize(rumore, &morbido, 8.0, nullptr);
        vips_bandjoin_const1(morbido, &colore, 0.5 * 255, nullptr);
        VipsImage* rgb = nullptr;
        vips_bandjoin_const1(colore, &rgb, 90, nullptr);
        VipsImage* u8 = nullptr;
        vips_cast_uchar(rgb, &u8, nullptr);
        if (std::string(estensione) == ".jpg") vips_jpegsave(u8, p.c_str(), "Q", 90, nullptr);
        else vips_pngsave(u8, p.c_str(), nullptr);
        for (VipsImage* im : {rumore, morbido, colore, rgb, u8}) g_object_unref(im);
    }
    return percorsi;
}

void ImprontaDellaFoto(benchmark::State& stato, int larghezza, int altezza, const char* estensione) {
    if (VIPS_INIT("bench")) stato.SkipWithError("libvips");
    const auto foto = fotoDi(larghezza, altezza, 8, estensione);
    std::size_t i = 0;
    for (auto _ : stato) benchmark::DoNotOptimize(velto::improntaFoto(foto[i++ % foto.size()]));
    stato.counters["foto_al_s"] = benchmark::Counter(static_cast<double>(stato.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(ImprontaDellaFoto, jpeg_12MP, 4000, 3000, ".jpg")->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK_CAPTURE(ImprontaDellaFoto, png_2MP, 1920, 1080, ".png")->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace
