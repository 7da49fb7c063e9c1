#pragma once
// The performance monitor staged for the picture tours through its own
// hand-over of readings: the readings switched on, the history of a busy
// minute in place of the empty one a fresh start has, and a sample speed
// result when none was ever stored.
#include <cstddef>
#include <string>
#include <vector>

namespace velto::Prove {

// The history the pictures show: `lunghezza` passes wavering around `base` percent, never below 3.
std::vector<double> storicoPerFoto(double base, std::size_t lunghezza);

// Stages the shared monitor; the Bluetooth service is not asked for paired devices meanwhile.
void preparaMonitorPerFoto();
// Turns the loop until the monitor's first pass of readings since it came on
// is in, so the pictures show what it read (at once when the readings are
// off); a pass that has not come back in 45 s ends the run with
// "FERMA: <vista> …" (GiraFinche.h).
void aspettaPrimaLettura(const std::string& vista);
// The same for `giri` whole passes: a process's share of the processor is the
// difference between two passes, so a report of shares waits for two.
void aspettaLetture(const std::string& vista, int giri);

}  // namespace velto::Prove
