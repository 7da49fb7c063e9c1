#pragma once
// The general check's record of one minute of listening to the machine: its
// own process sampler and what the readings of the minute add up to.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Monitor/Processi.h"
#include "motore/Monitor/VoceApp.h"

namespace velto {

// What the minute needs of a background service as the check read it.
struct ServizioDaOsservare {
    std::string nomeLeggibile;
    std::optional<int> pid;   // absent: not running
    bool spento = false;      // switched off by the user
};

class MinutoPrestazioni {
public:
    struct PerApp {
        std::string nome;
        VoceApp voce;
        double somma = 0;
        double punta = 0;
        double watt = 0;
    };

    // Watches the running, switched-on services, and takes a first sample so
    // that the first real reading of the minute has one to measure against.
    explicit MinutoPrestazioni(const std::vector<ServizioDaOsservare>& servizi, FontiProcessi fonti = {});

    Processi processi;
    int letture = 0;
    std::map<std::string, PerApp> perApp;
    std::vector<std::pair<std::string, int>> servizi;   // readable name, process id
    std::map<std::string, double> cpuServizi;
    int pressioneAlta = 0;
    std::optional<std::uint64_t> swapInizio;
    std::uint64_t swapFine = 0;
    std::optional<double> gradiMassimi;
    int termicoMassimo = 0;
};

}  // namespace velto
