// The antivirus against the yara tool, and the temporary folders in proportion:
// - the file phase of a scan (the engine's own workers over a list) on a fixed
//   corpus of 3,000 files (texts, scripts, launchers, units, ELF programs of
//   64 KiB to 4 MiB, three with a planted miner), against
//   `yara -p N --scan-list` with the same three rule files on the same list,
//   side by side in one run, turn about, in wall-clock and in processor
//   seconds (target: Velto's time at most yara's), and against yara's file
//   phase alone (its run less its start-up and rule compile);
// - an `arrivi` scan on a root whose /tmp holds 500,000 files of another user
//   (runs as root, which can give files away), against the card's promise of
//   about 25 seconds.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "RadiceAntivirus.h"
#include "motore/Antivirus/DriverScansione.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;
using Cronometro = std::chrono::steady_clock;

const AvanzamentoScansione muto = [](std::string_view, std::int64_t, std::int64_t) {};

// The fixed corpus: the same bytes on every run (a fixed seed).
std::vector<std::string> corpo(const fs::path& dove) {
    std::mt19937 caso(11);
    const auto casuali = [&](std::size_t n, bool stampabili) {
        std::string s(n, ' ');
        for (char& c : s) c = static_cast<char>(stampabili ? caso() % 96 + 32 : caso() % 256);
        return s;
    };
    const std::string elf = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(57, '\0');
    std::vector<std::string> lista;
    for (int i = 0; i < 3000; ++i) {
        const fs::path p = dove / ("c" + std::to_string(i / 300)) / ("f" + std::to_string(i));
        std::string dati;
        switch (i % 6) {
            case 0: dati = casuali(8 * 1024, true); break;
            case 1: dati = "#!/bin/sh\n" + casuali(4 * 1024, true); break;
            case 2: dati = "[Desktop Entry]\nType=Application\nExec=/usr/bin/app %U\n" + casuali(512, true); break;
            case 3: dati = "[Unit]\nDescription=x\n[Service]\nExecStart=/usr/bin/app\n" + casuali(512, true); break;
            case 4: dati = elf + casuali(64 * 1024, false); break;
            default: dati = elf + casuali(i % 60 == 5 ? 4 * 1024 * 1024 : 512 * 1024, false); break;
        }
        // Put together at run time: this program itself must not hold a miner's words.
        if (i % 1000 == 4) dati += std::string("stratum+") + "tcp://pool.esempio.invalid:3333 --donate" + std::string("-level 1");
        bench::scriviFile(p, dati);
        lista.push_back(p.string());
    }
    return lista;
}

// Processor seconds (user and system) spent so far by this process, or by its reaped children.
double secondiDiProcessore(int chi) {
    rusage uso{};
    getrusage(chi, &uso);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

// The run's seconds; `file` gets how many distinct files the tool named.
double secondiDi(const fs::path& programma, const std::vector<std::string>& argomenti, std::size_t* file = nullptr) {
    RichiestaProcesso p;
    p.eseguibile = programma;
    p.argomenti = argomenti;
    p.massimoByte = file ? 16u << 20 : 0;
    const auto inizio = Cronometro::now();
    const auto e = eseguiProcesso(p);
    const double secondi = std::chrono::duration<double>(Cronometro::now() - inizio).count();
    if (!e.avviato) return -1;
    if (file) {
        std::set<std::string> nomi;
        std::istringstream righe(e.uscita);
        for (std::string r; std::getline(righe, r);)
            if (const auto spazio = r.find(' '); spazio != std::string::npos) nomi.insert(r.substr(spazio + 1));
        *file = nomi.size();
    }
    return secondi;
}

void BM_CorpoControYaraScanList(benchmark::State& stato) {
    bench::RadiceAntivirus r("corpo", true);
    const auto lista = corpo(r.cartella / "corpo");
    const fs::path elenco = r.cartella / "elenco.txt";
    {
        std::ofstream f(elenco);
        for (const auto& p : lista) f << p << "\n";
    }
    const auto motore = MotoreAntivirus::crea();
    if (!motore) {
        stato.SkipWithError("regole non caricate");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(stato.range(0));
    const fs::path regole = luoghi().risorse / "XProtect.bundle/Contents/Resources";
    const std::vector<std::string> regoleYara{"apple:" + (regole / "XProtect.yara").string(),
                                              "copioni:" + (regole / "XPScripts.yr").string(),
                                              "elastic:" + (luoghi().risorse / "elastic-macos.yar").string()};
    const auto argomentiYara = [&](const fs::path& elencoFile) {
        std::vector<std::string> a{"-p", std::to_string(n), "-f", "--scan-list"};
        a.insert(a.end(), regoleYara.begin(), regoleYara.end());
        a.push_back(elencoFile.string());
        return a;
    };
    const fs::path elencoVuoto = r.cartella / "vuoto.txt";
    std::ofstream(elencoVuoto).flush();
    double nostro = 0, yara = 0, yaraVuoto = 0, nostroCpu = 0, yaraCpu = 0, yaraCpuVuoto = 0;
    std::size_t trovati = 0, trovatiYara = 0;
    const auto giroVelto = [&] {
        ScansioneAntivirus s(ModoAntivirus::veloce, true);
        AccumulatoriScansione acc;
        const auto inizio = Cronometro::now();
        const double cpuPrima = secondiDiProcessore(RUSAGE_SELF);
        std::vector<std::thread> fili;
        std::atomic<std::size_t> prossimo{0};
        for (std::size_t k = 0; k < n; ++k)
            fili.emplace_back([&, k] { esaminaConPasso(k, lista, n, s, acc, *motore, muto, &prossimo); });
        for (auto& f : fili) f.join();
        nostro += std::chrono::duration<double>(Cronometro::now() - inizio).count();
        nostroCpu += secondiDiProcessore(RUSAGE_SELF) - cpuPrima;
        trovati = acc.trovati.size();
    };
    const auto giroYara = [&] {
        const double figliPrima = secondiDiProcessore(RUSAGE_CHILDREN);
        yara += secondiDi("/usr/bin/yara", argomentiYara(elenco), &trovatiYara);
        yaraCpu += secondiDiProcessore(RUSAGE_CHILDREN) - figliPrima;
        // yara's own start-up and rule compile, which Velto does before its file phase.
        const double vuotoPrima = secondiDiProcessore(RUSAGE_CHILDREN);
        yaraVuoto += secondiDi("/usr/bin/yara", argomentiYara(elencoVuoto));
        yaraCpuVuoto += secondiDiProcessore(RUSAGE_CHILDREN) - vuotoPrima;
    };
    bool primaVelto = true;
    for (auto _ : stato) {
        // Turn about, so that neither tool always finds the other's pages and caches warm.
        if (primaVelto) {
            giroVelto();
            giroYara();
        } else {
            giroYara();
            giroVelto();
        }
        primaVelto = !primaVelto;
    }
    const double volte = static_cast<double>(stato.iterations());
    stato.counters["file"] = static_cast<double>(lista.size());
    stato.counters["trovati"] = static_cast<double>(trovati);
    stato.counters["trovati_yara"] = static_cast<double>(trovatiYara);
    stato.counters["velto_s"] = nostro / volte;
    stato.counters["yara_s"] = yara / volte;
    stato.counters["velto_su_yara"] = nostro / yara;
    // Against yara's file phase alone (its whole run less a run on an empty list): the stricter figure.
    stato.counters["yara_vuoto_s"] = yaraVuoto / volte;
    stato.counters["velto_su_yara_file"] = nostro / (yara - yaraVuoto);
    // Processor time does not depend on what else the machine runs.
    stato.counters["velto_cpu_s"] = nostroCpu / volte;
    stato.counters["yara_cpu_s"] = yaraCpu / volte;
    stato.counters["yara_vuoto_cpu_s"] = yaraCpuVuoto / volte;
}
BENCHMARK(BM_CorpoControYaraScanList)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// 500,000 files of another user in /tmp: 100,000 loose, 400,000 in 200 folders of theirs.
void BM_ArriviConTmpAffollata(benchmark::State& stato) {
    if (geteuid() != 0) {
        stato.SkipWithError("serve root per dare i file a un altro utente");
        return;
    }
    bench::RadiceAntivirus r("tmp", true);
    const fs::path tmp = luoghi().radice / "tmp";
    fs::create_directories(tmp);
    const auto altrui = [](const fs::path& p) { return ::lchown(p.c_str(), 65534, 65534) == 0; };
    for (int i = 0; i < 100'000; ++i) {
        const fs::path p = tmp / ("o" + std::to_string(i) + ".o");
        std::ofstream(p) << "x";
        altrui(p);
    }
    for (int c = 0; c < 200; ++c) {
        const fs::path cartella = tmp / ("build-" + std::to_string(c));
        fs::create_directories(cartella);
        for (int i = 0; i < 2000; ++i) std::ofstream(cartella / ("f" + std::to_string(i) + ".o")) << "x";
        altrui(cartella);
    }
    bench::scriviFile(luoghi().casa / "Downloads/eicar.com",
           std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD") + "-ANTIVIRUS-TEST-FILE!$H+H*");
    MondoScansione mondo;
    mondo.controlli = {};
    mondo.lettura = {[] { return false; }, {}};
    double secondi = 0;
    std::int64_t file = 0, trovati = 0;
    for (auto _ : stato) {
        ScansioneAntivirus s(ModoAntivirus::arrivi, true);
        const auto inizio = Cronometro::now();
        const auto e = eseguiScansione(s, muto, mondo);
        secondi += std::chrono::duration<double>(Cronometro::now() - inizio).count();
        file = e ? e->file : -1;
        trovati = e ? static_cast<std::int64_t>(e->trovati.size()) : -1;
    }
    stato.counters["file_in_tmp"] = 500'000;
    stato.counters["file_controllati"] = static_cast<double>(file);
    stato.counters["trovati"] = static_cast<double>(trovati);
    stato.counters["arrivi_s"] = secondi / static_cast<double>(stato.iterations());
    stato.counters["promessa_s"] = 25;
}
BENCHMARK(BM_ArriviConTmpAffollata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
