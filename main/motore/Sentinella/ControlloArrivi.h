#pragma once
// The work of the arrival check child: classify every arrived path, ask the
// malware-hash registry about the riskiest ones in parallel, then look inside
// the arrived archives from the deny-everything sandbox, and print the verdicts.
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/Archivi.h"
#include "motore/Sentinella/EsitoArrivo.h"

namespace velto::ControlloArrivi {

inline constexpr std::size_t massimoDomandeInRete = 12;
inline constexpr int sogliaMalwareConosciutoPercento = 10;

// One verdict per path that exists, in argument order, with the registry's answers.
std::vector<EsitoArrivo> controllaArrivi(const std::vector<std::string>& percorsi);
// The verdict may be asked about (network lookups on, and a kind worth it).
bool daControllareInRete(const EsitoArrivo& esito);
EsitoArrivo applicaReputazione(EsitoArrivo esito, std::optional<int> risposta);

// Opens the arrived archives, enters the sandbox and looks inside; without the
// sandbox in force no archive is read.
std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti);
EsitoArrivo applicaEsameArchivio(EsitoArrivo esito, const EsameArchivio& esame);

// The child mode: its address space capped (2 GiB), the two passes over the
// paths, then the JSON array on standard output. Always 0.
int principale(const std::vector<std::string>& percorsi);

}  // namespace velto::ControlloArrivi
