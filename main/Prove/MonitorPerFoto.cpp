#include "Prove/MonitorPerFoto.h"

#include <algorithm>
#include <cmath>

#include "Prove/GiraFinche.h"
#include "interfaccia/Monitor/Monitor.h"
#include "piattaforma/Orologio.h"

namespace velto::Prove {

std::vector<double> storicoPerFoto(double base, std::size_t lunghezza) {
    std::vector<double> storico;
    for (std::size_t i = 0; i < lunghezza; ++i)
        storico.push_back(std::max(3.0, 6 * std::sin(static_cast<double>(i) / 2.6) + base + static_cast<double>((7 * i) % 5)));
    return storico;
}

void preparaMonitorPerFoto() {
    MotoreMonitor& monitor = Monitor::condiviso().motore();
    monitor.aggiungiCliente("foto");
    LettureMonitor letture = monitor.letture();
    letture.storico = storicoPerFoto(letture.cpu, MotoreMonitor::lunghezzaStorico);
    monitor.applica(std::move(letture));
    // Ended as a speed test run here ends, so the sample is also stored like a real result.
    if (!monitor.velocita().stato().velocita)
        monitor.velocita().fine(RisultatoVelocita{182, 261, 640, orologio().adesso()});
}

void aspettaLetture(const std::string& vista, int giri) {
    aspettaOEsci(vista, [giri] {
        const CicloLetture& ciclo = Monitor::condiviso().motore().ciclo();
        // Off (no client asked for them): nothing to wait for.
        const bool inArrivo = ciclo.acceso && (ciclo.giro < giri || ciclo.leggendo);
        return std::string(inArrivo ? "the monitor's readings are under way" : "");
    });
}

void aspettaPrimaLettura(const std::string& vista) { aspettaLetture(vista, 1); }

}  // namespace velto::Prove
