#pragma once
// The administrator branch of a cleaning: for a copy of the app that does not
// run from its installed place, the root items are removed by one fixed shell
// script run as root through pkexec. The script text never changes; the steps
// and their paths travel as its arguments, so no path is ever script text.
// Each block guards its paths (the resolved path must be the path itself),
// reports a refusal ("SALTO i"), a weight ("PESO i KiB") and a failed removal
// ("FALLITO i"), and the script ends with status 0 once it has run, so a
// refused password is told apart from a failed block.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "piattaforma/Amministratore.h"

namespace velto {

// The fixed script.
extern const char* const copionePulizia;

// The script's arguments for the root steps: whether to stop the system-cache
// services, then per step with existing paths: index, "svuota" or "elimina",
// "1" when it is weighed, the number of paths, the paths.
std::vector<std::string> argomentiCopione(const std::vector<PassoPulizia>& passiRoot);

// Runs a fixed script as root with arguments, telling how the asking and the run ended.
using EseguiAmministratore = std::function<EsitoAmministratore(
    const std::string& copione, const std::vector<std::string>& argomenti, std::string* uscita)>;

// Runs the script for the root steps and writes their lines and events (the
// caller has already sent `comincia` for each). A password not given, or
// nobody to ask for it, touched nothing, and each step says which; a script
// that stopped halfway is judged step by step from what is left on the disk.
void pulisciConCopione(const std::vector<PassoPulizia>& passiRoot, const EventoPulizia& evento, EsitoSpazio& esito,
                       const EseguiAmministratore& esegui);

// Readers of the script's output: lines split at any line break, words at
// spaces; lines of another shape are ignored, a later line for an index wins.
std::map<std::int64_t, std::int64_t> leggiPesiCopione(const std::string& uscita);   // index → bytes
std::set<std::int64_t> leggiSaltiCopione(const std::string& uscita);
std::set<std::int64_t> leggiFallitiCopione(const std::string& uscita);
// The indexes of the lines "<parola> <index>" of any administrator script that tells its items so.
std::set<std::int64_t> indiciDelCopione(const std::string& uscita, const std::string& parola);

// Records the bytes and time of the latest system-cache cleaning.
void ricordaPuliziaCacheDiSistema(std::int64_t byte);

}  // namespace velto
