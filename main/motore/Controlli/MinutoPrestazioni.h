#pragma once
// The general check's record of one minute of listening to the machine: its
// own process sampler, what each sample adds up, and the rows that sum the
// minute up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/Processi.h"
#include "motore/Monitor/VoceApp.h"
#include "motore/Servizi/ServizioBG.h"
#include "piattaforma/MemoriaSistema.h"

namespace velto {

// What a sample reads besides the processes; the system's when empty.
struct LettureMinuto {
    std::function<MemoriaSistema()> memoria;          // pressure and swap in use
    std::function<int()> termico;                     // 0 nominal … 3 critical
    std::function<std::optional<double>()> gradi;     // hottest die, °C
};

// One app as the minute saw it.
struct AppNelMinuto {
    std::string nome;   // the name seen first
    VoceApp voce;       // the latest reading
    double somma = 0;
    double punta = 0;
    double watt = 0;
};

// What the samples of the minute added up.
struct MisureMinuto {
    int letture = 0;
    // Both in the order first met, so that ties repeat from run to run.
    std::vector<std::pair<std::string, AppNelMinuto>> perApp;
    std::vector<std::pair<std::string, int>> servizi;   // readable name, process id
    std::vector<std::pair<std::string, double>> cpuServizi;
    int pressioneAlta = 0;
    std::optional<std::uint64_t> swapInizio;
    std::uint64_t swapFine = 0;
    std::optional<double> gradiMassimi;
    int termicoMassimo = 0;
};

// The minute summed up; empty before any sample.
std::vector<RigaRisultato> righeDelMinuto(const MisureMinuto& minuto);

class MinutoPrestazioni {
public:
    using PerApp = AppNelMinuto;

    // Watches the running, switched-on services. The sampler is fresh: its
    // first sample only sets the baseline, and counts as a sample of zeros.
    explicit MinutoPrestazioni(const std::vector<ServizioBG>& servizi, FontiProcessi fonti = FontiProcessi(),
                               LettureMinuto letture = LettureMinuto());

    // One sample of the minute; run off the main thread, one at a time.
    void campiona();
    // The minute summed up; empty before any sample.
    std::vector<RigaRisultato> righe() const { return righeDelMinuto(misure_); }

    const MisureMinuto& misure() const { return misure_; }
    const Processi& processi() const { return processi_; }

private:
    Processi processi_;
    MisureMinuto misure_;
    LettureMinuto leggi_;
    std::unordered_map<std::string, std::size_t> indiceApp_;
};

}  // namespace velto
