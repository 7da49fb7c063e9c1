#pragma once
// The check's temperature probes: the sensors worth reading and the hottest
// die among them, which the health reading and the one-minute listening use.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "piattaforma/SensoriTemperatura.h"

namespace velto {

// Sensors as (name, degrees), in the order they were read, leaving out
// calibration sensors ("tcal") and readings not strictly between 5 and 130 °C.
std::vector<std::pair<std::string, double>> leggiSensoriTemperatura(const std::vector<SensoreTemperatura>& sensori);
std::vector<std::pair<std::string, double>> leggiSensoriTemperatura();

// The hottest reading of the processor package's sensors: the die sensors
// ("Tdie"), else AMD's control sensor ("Tctl"), else Intel's package sensors
// ("Package id N"), else the device sensors ("Tdev"); nothing without any.
std::optional<double> leggiTemperatura(const std::vector<std::pair<std::string, double>>& sensori);
std::optional<double> leggiTemperatura();

}  // namespace velto
