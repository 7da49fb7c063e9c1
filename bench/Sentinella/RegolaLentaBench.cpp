// One slow rule among 65,536 downloaded ones, as the watchdog meets it, with
// the product's own check child and the window's batch run:
// - the first batch (30 letters): its child's end, the download's pass
//   cut short after a few files it ran out of time on (no search in it), and
//   how long an arrival that lands once its installed verdicts are out waits
//   behind it (one batch at a time);
// - an arrival right after it, while the search runs in its child of its own:
//   the time to its installed verdict and to its child's end;
// - the search, from the first batch's end until the rule is recorded;
// - the next arrival once it is: the time to its installed verdict (goal:
//   under 2 s) and to its child's end, the rule switched off from the start.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;
using Orologio = std::chrono::steady_clock;

double secondiDa(Orologio::time_point inizio) { return std::chrono::duration<double>(Orologio::now() - inizio).count(); }

std::string conUnaLenta(int regole) {
    std::string t;
    t.reserve(static_cast<std::size_t>(regole) * 100);
    for (int i = 0; i < regole; ++i) {
        if (i == regole / 2)
            t += "rule Lenta { condition: for all i in (0..8000000) : ( for all j in (0..100) : ( i + j >= 0 ) ) }\n";
        else
            t += "rule Linux_Generata_" + std::to_string(i) + " { strings: $a = \"segno-generato-" + std::to_string(i) +
                 "-fine\" condition: $a }\n";
    }
    return t;
}

// The download recorded as the updater records it, and its set as this run's preparation leaves it.
ScaricatePerIFigli preparata(const std::string& testo) {
    prova::scriviFile(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
    const auto regole = compilaScaricate(testo);
    const auto byte = regole ? regole->inByte() : std::nullopt;
    Descrittore fd = creaInsiemeDaRiempire();
    if (!byte || ::write(fd.get(), byte->data(), byte->size()) != static_cast<ssize_t>(byte->size())) return {};
    CompilazioneRegole fatti;
    fatti.conScaricate = true;
    fatti.improntaInsieme = sha256Esadecimale(*byte);
    fatti.byteInsieme = byte->size();
    RegolePreparate::condivise().dimentica();
    if (!RegolePreparate::condivise().ricevi(RegolePreparate::chiaveAttuale(), fatti, std::move(fd))) return {};
    return RegolePreparate::condivise().scaricate();
}

// A batch through the window's run: the seconds to its first verdict and to its child's end.
struct Tempi {
    double primoVerdetto = -1;
    double tuttiGiudicati = -1;   // every path has its installed verdict
    double fine = 0;
    std::size_t verdetti = 0;
};
Tempi lotto(const std::string& figlio, const std::vector<std::string>& percorsi) {
    Tempi t;
    std::set<std::string> giudicati;
    const auto inizio = Orologio::now();
    const auto esiti = LottiArrivi::controllaLotto(figlio, percorsi, RegolePreparate::condivise().scaricate(),
                                                   [&](const EsitoArrivo& e) {
                                                       if (t.primoVerdetto < 0) t.primoVerdetto = secondiDa(inizio);
                                                       giudicati.insert(e.percorso);
                                                       if (t.tuttiGiudicati < 0 && giudicati.size() == percorsi.size())
                                                           t.tuttiGiudicati = secondiDa(inizio);
                                                   });
    t.fine = secondiDa(inizio);
    t.verdetti = esiti.size();
    return t;
}

void BM_UnaRegolaLentaFra65536(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const auto compilazione = Orologio::now();
    const ScaricatePerIFigli scaricate = preparata(conUnaLenta(65'536));
    if (scaricate.stato != StatoScaricate::pronte) {
        stato.SkipWithError("il download non si compila");
        return;
    }
    stato.counters["secondiCompilazione"] = secondiDa(compilazione);
    // The product's child with the fixture's home, behind a path as the watchdog names it.
    const RichiestaProcesso base = prova::richiestaVeltoDiProva({}, luoghi.casa(), luoghi.radice());
    std::string ambiente;
    for (const auto& v : *base.ambiente) ambiente += " '" + v + "'";
    const fs::path figlio = luoghi.radice() / "figlio-arrivi";
    prova::scriviStrumentoFinto(figlio, "exec env -i" + ambiente + " '" +
                                            (eseguibileCorrente().parent_path() / "Velto").string() + "' \"$@\"");
    const fs::path d = luoghi.casa() / "Downloads";
    const auto lettere = [&](const std::string& nome, int quante) {
        std::vector<std::string> p;
        for (int i = 0; i < quante; ++i) {
            p.push_back((d / (nome + std::to_string(i) + ".txt")).string());
            prova::scriviFile(p.back(), "Cara Anna, la lettera numero " + std::to_string(i) + ".\n");
        }
        return p;
    };
    for (auto _ : stato) {
        fs::remove(RegoleLente::file());
        const Tempi primo = lotto(figlio.string(), lettere("primo", 30));
        const auto ricerca = Orologio::now();
        const Tempi durante = lotto(figlio.string(), lettere("durante", 1));
        while (RegoleLente::di(scaricate.impronta).empty() && secondiDa(ricerca) < 300)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (RegoleLente::di(scaricate.impronta) != std::vector<std::string>{"Lenta"}) {
            stato.SkipWithError("la ricerca non ha trovato la regola lenta");
            return;
        }
        const double secondiRicerca = secondiDa(ricerca);
        const Tempi dopo = lotto(figlio.string(), lettere("dopo", 1));
        if (primo.verdetti != 30 || durante.verdetti != 1 || dopo.verdetti != 1) {
            stato.SkipWithError("un lotto non ha dato ogni verdetto");
            return;
        }
        stato.counters["secondiFinePrimoLotto"] = primo.fine;
        stato.counters["secondiAttesaDietroIlPrimoLotto"] = primo.fine - primo.tuttiGiudicati;
        stato.counters["secondiVerdettoDuranteRicerca"] = durante.primoVerdetto;
        stato.counters["secondiFineDuranteRicerca"] = durante.fine;
        stato.counters["secondiRicerca"] = secondiRicerca;
        stato.counters["secondiVerdettoDopo"] = dopo.primoVerdetto;
        stato.counters["secondiFineDopo"] = dopo.fine;
    }
    RegolePreparate::condivise().dimentica();
}
BENCHMARK(BM_UnaRegolaLentaFra65536)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
