#pragma once
// The timed log of the check-timing trial: each line carries the seconds since
// the trial began and the app's memory footprint at that moment, and the
// whole log is rewritten after every line, so a run cut short still leaves
// every line written so far.
#include <chrono>
#include <string>
#include <vector>

namespace velto::Prove {

// "%6.1f s · %5.1f MB · " + text; the footprint is -1.0 when it cannot be read.
std::string rigaTempo(double secondi, double megabyte, const std::string& testo);

// Appends the line to `registro` and writes the whole log (a line feed after
// each line) atomically to `percorso`; a failed write leaves the earlier file
// and keeps the line for the next write.
void annotaTempo(const std::string& testo, std::vector<std::string>& registro,
                 std::chrono::steady_clock::time_point inizio, const std::string& percorso);

}  // namespace velto::Prove
