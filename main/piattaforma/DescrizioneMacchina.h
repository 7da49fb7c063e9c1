#pragma once
// One line about this computer: model and processor, joined by " · " (the
// memory beside them is written by the pages, with every other memory figure).
#include <filesystem>
#include <string>

namespace velto {

// Read once per process from the firmware's product name (or the device
// tree's model) and the processor's brand string. Missing parts are left out.
const std::string& descrizioneMac();

// The same from another root of /sys and /proc (tests).
std::string descriviMacchina(const std::filesystem::path& radice);

}  // namespace velto
