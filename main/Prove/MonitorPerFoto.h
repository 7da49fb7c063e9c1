#pragma once
// The performance monitor staged for the picture tours through its own
// hand-over of readings: the readings switched on, the history of a busy
// minute in place of the empty one a fresh start has, and a sample speed
// result when none was ever stored.
#include <cstddef>
#include <vector>

namespace velto::Prove {

// The history the pictures show: `lunghezza` passes wavering around `base` percent, never below 3.
std::vector<double> storicoPerFoto(double base, std::size_t lunghezza);

// Stages the shared monitor; the Bluetooth service is not asked for paired devices meanwhile.
void preparaMonitorPerFoto();

}  // namespace velto::Prove
