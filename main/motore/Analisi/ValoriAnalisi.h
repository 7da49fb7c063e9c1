#pragma once
// The values that the analysis driver, the item builder and the sources share
// across a process: whether the user ever cleaned from a deep analysis, the
// groups still recommended until then, whether this process is the analysis
// child, and the user's privacy-protected places.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velto {

struct Luoghi;

// True while the cleaning log holds no cleaning made from a deep analysis
// (also when it cannot be read). Computed once per process.
bool primaPuliziaProfonda();
// The reading behind it: true when the log is missing or lacks the origin.
bool nessunaPuliziaProfonda();
// Fixes the flag for this process (tests of the recommendations); nothing gives the log's answer back.
void impostaPrimaPuliziaProfonda(std::optional<bool> valore);

// The groups recommended even before that first cleaning.
const std::set<std::string>& gruppiSicuri();

// True when this process runs as the analysis child ("--analisi-figlio").
bool processoFiglio();

// Off for the whole process in the child, for the calling thread elsewhere:
// a read of a file whose content lives only in the cloud must not fetch it.
// Linux fetches nothing on read, so there is nothing to switch.
inline void senzaMaterializzare() {}

}  // namespace velto
