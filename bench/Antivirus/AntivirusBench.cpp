// The antivirus engine's figures:
// - Velto's own installed rules (the bundle and its Elastic copy) compiled
//   from their text, as every engine does (BM_SoloLeNostre): no compiled set
//   is ever read from a folder the user's programs can write;
// - the same with a downloaded Elastic-shaped file of 400 rules (about the
//   size of the real one) compiled from its text beside them, in a set of
//   its own (BM_CompilaConLoScaricato);
// - a download of tens of thousands of rules (the Arg) compiled once, as this
//   run's preparation child does, and read back from the sealed set in
//   memory it leaves, as every arrival check's child does within its wait
//   (BM_CaricaDalGenitore; compila_s and set_MB are the compile's figures);
// - scanning a corpus of 400 files (64 MiB) with those rules, our engine on
//   one thread against the `yara` tool on the same rules and files in the same
//   run, with one thread (-p 1) and with its default threads (target: ours at
//   least as fast as yara -p 1);
// - the archive walk at its limits (5,000 entries; one 64 MiB entry; a bomb
//   of 10 x 60 MiB cut at 512 MiB), each in a child of its own so that its
//   peak memory is its own: it should stay near one 64 MiB entry, flat.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "motore/Antivirus/ArchiviDiProva.h"
#include "motore/Antivirus/Archivi.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;
using Cronometro = std::chrono::steady_clock;

void scrivi(const fs::path& p, const std::string& contenuto) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenuto;
}

std::string regoleDiForma(int quante) {
    std::string t;
    std::mt19937 caso(7);
    for (int i = 0; i < quante; ++i) {
        char esa[64];
        std::snprintf(esa, sizeof esa, "%02X %02X %02X ?? %02X [2-6] %02X %02X", static_cast<unsigned>(caso() & 0xff),
                      static_cast<unsigned>(caso() & 0xff), static_cast<unsigned>(caso() & 0xff),
                      static_cast<unsigned>(caso() & 0xff), static_cast<unsigned>(caso() & 0xff),
                      static_cast<unsigned>(caso() & 0xff));
        t += "rule MacOS_Trojan_Forma_" + std::to_string(i) +
             " {\n    meta:\n        threat_name = \"MacOS.Trojan.Forma\"\n        os = \"macos\"\n"
             "    strings:\n        $a1 = { " + esa + " }\n        $a2 = \"forma-segno-" + std::to_string(i) +
             "\" ascii fullword\n        $a3 = \"/Library/LaunchAgents/com.forma" + std::to_string(i) +
             "\"\n    condition:\n        2 of them\n}\n\n";
    }
    return t;
}

// A downloaded Elastic file in use, recorded as the updater records it.
void scaricate(const std::string& testo) {
    scrivi(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
}

// A temporary home whose resources hold Velto's own rules, with the
// Elastic-shaped rules as the download.
struct Banco {
    fs::path cartella;
    fs::path corpus;
    Banco() {
        cartella = fs::temp_directory_path() / ("velto-bench-antivirus-" + std::to_string(getpid()));
        const Luoghi prodotto = Luoghi::diQuestoProcesso();
        Luoghi l = prodotto;
        l.casa = cartella / "casa";
        l.risorse = cartella / "risorse";
        fs::create_directories(l.risorse);
        fs::copy(prodotto.risorse / "XProtect.bundle", l.risorse / "XProtect.bundle", fs::copy_options::recursive);
        fs::copy_file(prodotto.risorse / "elastic-macos.yar", l.risorse / "elastic-macos.yar");
        impostaLuoghi(l);
        scaricate(regoleDiForma(400));
        corpus = cartella / "corpus";
        std::mt19937 caso(11);
        for (int i = 0; i < 400; ++i) {
            std::string dati(160 * 1024, '\0');
            for (char& c : dati) c = static_cast<char>(caso() % 96 + 32);
            scrivi(corpus / ("file" + std::to_string(i)), dati);
        }
    }
    ~Banco() { fs::remove_all(cartella); }
};

Banco& banco() {
    static Banco b;
    return b;
}

// What every engine pays for Velto's own rules: no download in use, so the
// installed texts alone, compiled each time.
void BM_SoloLeNostre(benchmark::State& stato) {
    banco();
    std::error_code ec;
    fs::remove(RegoleAggiornate::fileElastic(), ec);
    int regole = 0;
    for (auto _ : stato) {
        auto m = MotoreAntivirus::crea();
        regole = m->numeroRegole();
    }
    stato.counters["regole"] = regole;
    scaricate(regoleDiForma(400));
}
BENCHMARK(BM_SoloLeNostre)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompilaConLoScaricato(benchmark::State& stato) {
    banco();
    int regole = 0;
    for (auto _ : stato) {
        auto m = MotoreAntivirus::crea();
        regole = m->numeroRegole();
    }
    stato.counters["regole"] = regole;
}
BENCHMARK(BM_CompilaConLoScaricato)->Unit(benchmark::kMillisecond)->UseRealTime();

// A downloaded rule file of tens of thousands of rules (the Arg), compiled
// once into a sealed set in memory, then read back from it as descriptor 3,
// as the arrival check's child does at each batch.
void BM_CaricaDalGenitore(benchmark::State& stato) {
    banco();
    const int quante = static_cast<int>(stato.range(0));
    const auto inizio = Cronometro::now();
    const auto insieme = compilaScaricate(regoleDiForma(quante));
    const double compila = std::chrono::duration<double>(Cronometro::now() - inizio).count();
    Descrittore fd = creaInsiemeDaRiempire();
    const auto scritto = insieme ? scriviInsieme(fd.get(), *insieme) : std::nullopt;
    if (!scritto || !sigillaInsieme(fd.get())) {
        stato.SkipWithError("il set non si scrive");
        return;
    }
    const int primaDelTre = ::dup(descrittoreInsiemeDelGenitore);
    ::dup2(fd.get(), descrittoreInsiemeDelGenitore);
    int regole = 0;
    for (auto _ : stato) {
        auto m = MotoreAntivirus::crea(true, ScaricateDa::genitore);
        regole = m ? m->numeroRegole() : -1;
    }
    if (primaDelTre >= 0) {
        ::dup2(primaDelTre, descrittoreInsiemeDelGenitore);
        ::close(primaDelTre);
    } else {
        ::close(descrittoreInsiemeDelGenitore);
    }
    stato.counters["regole"] = regole;
    stato.counters["compila_s"] = compila;
    stato.counters["set_MB"] = static_cast<double>(scritto->byte) / 1e6;
}
BENCHMARK(BM_CaricaDalGenitore)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

double secondiYara(const std::vector<std::string>& opzioni) {
    const fs::path r = luoghi().risorse;
    RichiestaProcesso p;
    p.eseguibile = "/usr/bin/yara";
    p.argomenti = opzioni;
    for (const auto& a : {"apple:" + (r / "XProtect.bundle/Contents/Resources/XProtect.yara").string(),
                          "copioni:" + (r / "XProtect.bundle/Contents/Resources/XPScripts.yr").string(),
                          "elastic:" + RegoleAggiornate::fileElastic().string(), banco().corpus.string()})
        p.argomenti.push_back(a);
    const auto inizio = Cronometro::now();
    const auto e = eseguiProcesso(p);
    if (!e.avviato || e.stato != 0) return -1;
    return std::chrono::duration<double>(Cronometro::now() - inizio).count();
}

// Compiling and scanning, as one run of the yara tool does both.
void BM_ScansioneCorpus(benchmark::State& stato) {
    banco();
    std::vector<std::string> file;
    for (const auto& e : fs::directory_iterator(banco().corpus)) file.push_back(e.path().string());
    double nostro = 0, yaraUno = 0, yaraMolti = 0;
    for (auto _ : stato) {
        const auto inizio = Cronometro::now();
        auto m = MotoreAntivirus::crea();
        std::size_t trovati = 0;
        for (const auto& f : file) trovati += m->esaminaFile(f).size();
        benchmark::DoNotOptimize(trovati);
        nostro += std::chrono::duration<double>(Cronometro::now() - inizio).count();
        yaraUno += secondiYara({"-r", "-p", "1", "-f"});
        yaraMolti += secondiYara({"-r", "-f"});
    }
    const double n = static_cast<double>(stato.iterations());
    stato.counters["velto_s"] = nostro / n;
    stato.counters["yara_p1_s"] = yaraUno / n;
    stato.counters["yara_s"] = yaraMolti / n;
    stato.counters["velto_su_yara_p1"] = nostro / yaraUno;
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations()) * 400 * 160 * 1024);
}
BENCHMARK(BM_ScansioneCorpus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The walk of one archive in a child: its wall time and peak memory.
void BM_ArchivioAiLimiti(benchmark::State& stato) {
    banco();
    const int caso = static_cast<int>(stato.range(0));
    const fs::path file = banco().cartella / ("archivio" + std::to_string(caso) + ".zip");
    if (!fs::exists(file)) {
        std::string zip;
        if (caso == 0) {
            std::vector<prova::VoceDiProva> voci;
            for (int i = 0; i < 5000; ++i) voci.push_back({"voce" + std::to_string(i), std::string(512, 'v')});
            zip = prova::zipDiProva(voci);
        } else if (caso == 1) {
            zip = prova::zipDiZeri(1, 64ll << 20, false);
        } else {
            zip = prova::zipDiZeri(10, 60ll << 20, true);
        }
        scrivi(file, zip);
    }
    const auto motore = MotoreAntivirus::crea();
    double picco = 0, voci = 0;
    for (auto _ : stato) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            const EsameArchivio e = esaminaArchivioDalDescrittore(fd, *motore);
            _exit(e.voci > 255 ? 255 : e.voci);
        }
        int st = 0;
        rusage uso{};
        wait4(pid, &st, 0, &uso);
        picco = static_cast<double>(uso.ru_maxrss) / 1024.0;
        voci = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    stato.counters["picco_MiB"] = picco;
    stato.counters["voci_o_255"] = voci;
    stato.SetLabel(caso == 0 ? "5000 voci" : caso == 1 ? "una voce di 64 MiB" : "bomba 10 x 60 MiB, tetto 512 MiB");
}
BENCHMARK(BM_ArchivioAiLimiti)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
