#pragma once
// A monitor on no system at all, filled by hand with the figures a view needs:
// the panel's tests and its picture tour build on it. The readings go in
// through the reading cycle's hand-over; the rest of the state comes from the
// monitor's own operations over fake services.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interfaccia/Monitor/Monitor.h"
#include "supporto/CambiaMonitor.h"
#include "supporto/Fixture.h"

namespace velto::prova {

struct MonitorFinto {
    // What the fake services find: the apps' processes, the processes of the
    // apps that stopped answering, the safe junk of a search and its clean.
    CartellaTemporanea proc;
    std::set<int> bloccate;
    std::vector<VocePulizia> spazzatura;
    EsitoPulizia esitoPulizia;   // what a quick clean of it ends with

    std::unique_ptr<MotoreMonitor> motore;
    std::unique_ptr<Monitor> monitor;

    MonitorFinto();
    ~MonitorFinto();
    MonitorFinto(const MonitorFinto&) = delete;
    MonitorFinto& operator=(const MonitorFinto&) = delete;
    MotoreMonitor& m() { return *motore; }
};

// Each works on the engine monitor of a MonitorFinto, as the tours hand it.
// The panel's one job (absent: none), taken and left as the general check does.
void conLavoro(MotoreMonitor& m, std::optional<Lavoro> lavoro);
// The panel's own search found `voci`.
void trovataSpazzatura(MotoreMonitor& m, std::vector<VocePulizia> voci);
// A disk named `nome` ejected: the devices card's line tells it.
void espulso(MotoreMonitor& m, const std::string& nome);
// `azione` opened while every app of `app` runs (a blocked one has stopped
// answering): the candidates are these, in the action's order.
void apriSu(MotoreMonitor& m, Azione azione, const std::vector<AppDaChiudere>& app);

// The figures of a busy machine: `core` cores, 24 GiB of memory, a 2 TB disk,
// a stored speed test, a few devices.
void riempiMacchina(MotoreMonitor& m, int core);
// A hundred USB and Bluetooth devices, some with names of 200 characters.
void riempiCentoDispositivi(MotoreMonitor& m);

}  // namespace velto::prova
