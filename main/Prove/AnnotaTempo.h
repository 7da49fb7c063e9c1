#pragma once
// One line of a timed scenario's log: the seconds since the scenario's start
// and the app's memory footprint in front of the text; the whole log is
// rewritten after every line, so the file is complete whenever the run stops.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace velto::Prove {

using IstanteProva = std::chrono::steady_clock::time_point;

// "%6.1f s · %5.1f MB · " then the text; a footprint of 0 bytes (unreadable) shows -1.0.
std::string rigaTempo(double secondi, std::uint64_t byteImpronta, const std::string& testo);

// Appends the line for now to `righe` and writes them all, each followed by a
// line feed, atomically to `percorso`; a failed write is ignored.
void annotaTempo(const std::string& testo, std::vector<std::string>& righe, IstanteProva inizio,
                 const std::string& percorso);

}  // namespace velto::Prove
