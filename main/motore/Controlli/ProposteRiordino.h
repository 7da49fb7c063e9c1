#pragma once
// The performance proposals the check's report offers: busy background apps
// to put "a riposo" (processor order), then apps that sit open without a
// window, to close (running order). Each remembers the launch time of its
// processes, so the tidy-up acts only on the processes it proposed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/DaNonToccare.h"
#include "motore/Monitor/VoceApp.h"
#include "piattaforma/FinestreAperte.h"

namespace velto {

namespace limiti_proposte {
// A background app is offered a rest from this processor share (percent of the machine) up.
inline constexpr double cpuRiposoPercento = 0.8;
}  // namespace limiti_proposte

struct DatiProposte {
    std::vector<VoceApp> ultimeApp;                    // the monitor's last app rows
    std::map<std::string, std::vector<int>> gruppiPid; // the processes of each row
    std::vector<AppInEsecuzione> inEsecuzione;         // the running apps, in running order
    std::optional<int> pidDavanti;                     // the frontmost app's process
    // The processes that own a window; absent when no window list can be read,
    // and then no app is offered to close.
    std::optional<std::set<int>> pidConFinestre;
    std::function<std::optional<std::string>(const AppInEsecuzione&)> motivoDaNonToccare;
    std::function<bool(const AppInEsecuzione&)> eAppTua;
    // The launch time of a live process (for the rest proposals' other processes).
    std::function<std::optional<std::uint64_t>(int)> avvio;
};

std::vector<Proposta> proponiAzioni(const DatiProposte& dati);
// The launch time of a live process of the system; absent when it is gone or has ended.
std::optional<std::uint64_t> avvioProcesso(int pid);
// The same over the shared monitor's last reading, the running processes and
// the desktop's windows as read (absent: unreadable).
std::vector<Proposta> proposteDelMonitor(const std::optional<FinestreAperte>& finestre);

}  // namespace velto
