#pragma once
// The work of the arrival check child: classify every arrived path, ask the
// malware-hash registry about the riskiest ones in parallel, then look inside
// the arrived archives from the deny-everything sandbox, and print the verdicts.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/Archivi.h"
#include "piattaforma/RegoleYara.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/LimitiSentinella.h"

namespace velto {
class MotoreAntivirus;
}

namespace velto::ControlloArrivi {

inline constexpr std::size_t massimoDomandeInRete = 12;
inline constexpr int sogliaMalwareConosciutoPercento = 10;

// How long the check waits for the rules, and what makes them: the engine
// of the installed rules (the product's, compiled from the installed texts,
// when empty), and the downloaded rules' set the parent handed this child
// (the product's reads descriptor 3, when empty; none handed, none read).
// The installed rules judge every arrival at once. A download's set not
// read in time is left to finish on its own thread: the check answers with
// the installed rules, and every verdict the download's rules would have
// weighed says so (the watchdog then judges it again). An installed engine
// not ready in time, or none at all (no rules bundle, the rule library not
// loading), makes every verdict the rules would have weighed a warning that
// says why.
struct AttesaRegole {
    std::chrono::milliseconds limite = LimitiSentinella::attesaRegole;
    std::function<std::unique_ptr<MotoreAntivirus>()> crea;
    std::function<std::unique_ptr<RegoleYara>()> scaricate;
};

// One verdict per path that exists, in argument order, with the registry's
// answers, and the engine it used (none when it had none in time). The
// archives' pass takes that engine.
struct Controllati {
    std::vector<EsitoArrivo> esiti;
    std::shared_ptr<const MotoreAntivirus> motore;
};
Controllati controllaArrivi(const std::vector<std::string>& percorsi, const AttesaRegole& attesa = {});
// The verdict may be asked about (network lookups on, and a kind worth it).
bool daControllareInRete(const EsitoArrivo& esito);
EsitoArrivo applicaReputazione(EsitoArrivo esito, std::optional<int> risposta);

// Opens the arrived archives, enters the sandbox and looks inside; without the
// sandbox in force no archive is read, and their verdicts say so.
std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti, const MotoreAntivirus* motore);
EsitoArrivo applicaEsameArchivio(EsitoArrivo esito, const EsameArchivio& esame);

// The child mode: its address space capped (2 GiB), the two passes over the
// paths, then the JSON array on standard output. Always 0.
int principale(const std::vector<std::string>& percorsi);

}  // namespace velto::ControlloArrivi
