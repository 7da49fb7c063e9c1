#pragma once
// A monitor on no system at all, filled by hand with the figures a view needs:
// the panel's tests and its picture tour build on it.
#include <functional>
#include <memory>
#include <string_view>

#include "interfaccia/App/Monitor.h"
#include "supporto/CambiaMonitor.h"

namespace velto::prova {

struct MonitorFinto {
    std::unique_ptr<MotoreMonitor> motore;
    std::unique_ptr<Monitor> monitor;

    MonitorFinto();
    MotoreMonitor& m() { return *motore; }
    // Tells the views that these fields changed.
    void cambiati(std::initializer_list<std::string_view> campi);
};

// Each changes one record of the monitor through its own hand-over, which
// tells the views every field that changed (the readings and the panel's
// record: supporto/CambiaMonitor.h).
void cambiaPulizia(MotoreMonitor& m, const std::function<void(StatoPuliziaRapida&)>& cambia);
void cambiaEspulsione(MotoreMonitor& m, const std::function<void(StatoEspulsione&)>& cambia);
void cambiaVelocita(MotoreMonitor& m, const std::function<void(StatoVelocita&)>& cambia);

// The figures of a busy machine: `core` cores, 24 GiB of memory, a 2 TB disk,
// a stored speed test, a few devices.
void riempiMacchina(MotoreMonitor& m, int core);
// A hundred USB and Bluetooth devices, some with names of 200 characters.
void riempiCentoDispositivi(MotoreMonitor& m);

}  // namespace velto::prova
