#pragma once
// What the performance section reads, one function per probe. Each may be
// empty: the step then runs with the probe's quiet value (no rows, or the
// quiet row). The product's read the system; tests hand in their own.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "motore/Controlli/Batteria.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/Salute.h"
#include "motore/Controlli/Strumenti.h"
#include "motore/Controlli/MinutoPrestazioni.h"
#include "motore/Monitor/VoceApp.h"
#include "motore/Servizi/ServizioBG.h"
#include "piattaforma/MemoriaSistema.h"

namespace velto {

struct SondePrestazioni {
    using Misure = std::pair<std::vector<Strumenti::Misura>, std::vector<Strumenti::Misura>>;

    // Read on the main thread: the monitor's last apps and its uptime.
    std::function<std::vector<VoceApp>()> ultimeApp;
    std::function<std::optional<double>()> accesoDaMonitor;
    // Run off the main thread.
    std::function<MemoriaSistema()> memoria;
    std::function<int()> termico;                        // 0 nominal … 3 critical
    std::function<std::optional<double>()> temperatura;
    std::function<std::optional<int>()> appBloccate;      // nothing: the system cannot tell
    std::function<Misure()> strumenti;
    std::function<int()> core;                           // active processor cores
    std::function<Salute::Lettura()> salute;
    std::function<std::vector<RigaRisultato>()> claude;  // the chats' rows; none while Claude is closed
    std::function<std::vector<ServizioBG>()> servizi;
    std::function<std::optional<SaluteBatteria>()> batteria;
    std::function<std::optional<double>()> accesoDa;
    std::function<std::vector<RigaRisultato>()> appFerme, chiusureDaSole;
    // On the main thread: the services page shows what the check just read.
    std::function<void(const std::vector<ServizioBG>&)> mettiServizi;
    // The minute's listener for the services read (its own sampler).
    std::function<std::shared_ptr<MinutoPrestazioni>(const std::vector<ServizioBG>&)> nuovoMinuto;

    static std::shared_ptr<const SondePrestazioni> predefinite();
};

}  // namespace velto
