#pragma once
// One line about this computer: model, processor and memory, joined by " · ".
#include <filesystem>
#include <string>

namespace velto {

// Read once per process from the firmware's product name (or the device
// tree's model), the processor's brand string and the physical memory rounded
// to whole gibibytes followed by " GB". Missing parts are left out.
const std::string& descrizioneMac();

// The same from another root of /sys and /proc (tests).
std::string descriviMacchina(const std::filesystem::path& radice);

}  // namespace velto
