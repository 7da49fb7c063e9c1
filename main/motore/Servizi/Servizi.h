#pragma once
// The background services of the machine: the inventory (every service unit
// and launchd job that is not the base system's, with its vendor, state and
// the start-up check's verdict) and their switching off and on. The outcome of
// a switch is judged by reading the service manager again afterwards, never by
// a tool's exit status. Everything here blocks: callers run it off the main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Servizi/ServizioBG.h"

namespace velto::Servizi {

// How long one switch through the helper may take.
inline constexpr double attesaAiutanteSecondi = 120;
// The least time the panels' working step stays on screen.
inline constexpr double lavoroMinimoSecondi = 1.5;

// The outcome of one switching run: the lines of what was switched as asked,
// and of what was not, each with its reason when one is known.
struct Esito {
    std::vector<std::string> fatti;
    std::vector<std::string> saltati;
    bool operator==(const Esito&) const = default;
};

// What the managers report, keyed by service id ("system/x", "gui/<uid>/x").
struct StatoLaunchd {
    std::map<std::string, std::int32_t> pid;   // running, with their main process
    std::set<std::string> spenti;              // switched off
    std::set<std::string> accesi;              // switched on (enabled)
    std::set<std::string> noti;                // every unit a manager knows
};
StatoLaunchd statoLaunchd();

std::vector<ServizioBG> leggi();

Esito spegniEAccendi(const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi);
// The panel's job: the switching, then its lines in the cleaning log.
Esito esegui(const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi);

// A signer's name without its legal form ("Acme, Inc." → "Acme").
std::string senzaFormaLegale(const std::string& firmatario);

// The start-up check's reason to find a service suspicious, or nothing.
std::optional<std::string> motivoSospetto(const std::string& label, const std::string& file,
                                          const std::string& programma, bool conCopione, bool root, bool tuo);

// Never offered and never switched: Apple's own jobs and the base system's units.
bool intoccabile(const std::string& label, const std::set<std::string>& unitaDiBase);

}  // namespace velto::Servizi
