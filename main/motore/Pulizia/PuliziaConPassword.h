#pragma once
// The administrator branch of a cleaning: for a copy of the app that does not
// run from its installed place, the root items go through Velto's root
// program, run once through the password dialog with every path of the run
// in one request. Each path must be one the helper itself cleans (a system
// cache or installer leftover of its lists, a report inside a report folder);
// the root program walks to it by descriptor and says, per path, how many
// bytes left the disk as root read them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "piattaforma/Amministratore.h"

namespace velto {

// The request's arguments for the root steps (the verb not included), per
// path: "<step index> cache <k>", "<step index> residui <k>" or
// "<step index> rapporto <k> <name below the folder>". A step with a path that
// is none of these is left out whole, and its index comes back in `fuori`.
std::vector<std::string> argomentiPulizia(const std::vector<PassoPulizia>& passiRoot, std::vector<std::size_t>* fuori = nullptr);

// Runs the root program with a verb and arguments, telling how the asking and the run ended.
using EseguiAmministratore = std::function<EsitoAmministratore(
    const std::string& verbo, const std::vector<std::string>& argomenti, std::string* uscita)>;

// Runs the request for the root steps and writes their lines and events (the
// caller has already sent `comincia` for each). A password not given, or
// nobody to ask for it, touched nothing, and each step says which; a run that
// stopped halfway is judged step by step from what is left on the disk.
void pulisciConLaPassword(const std::vector<PassoPulizia>& passiRoot, const EventoPulizia& evento, EsitoSpazio& esito,
                          const EseguiAmministratore& esegui);

// The index of a path in one of the helper's lists of system caches and
// installer leftovers, as the places here name them.
std::optional<std::int64_t> indiceCacheDiSistema(const std::string& percorso);
std::optional<std::int64_t> indiceResiduoInstallazione(const std::string& percorso);
// Which report folder holds the path, and the rest of the path below it.
std::optional<std::pair<std::int64_t, std::string>> inRapporti(const std::string& percorso);

// Records the bytes and time of the latest system-cache cleaning.
void ricordaPuliziaCacheDiSistema(std::int64_t byte);

}  // namespace velto
