#pragma once
// The machine's temperature sensors as the kernel's hardware monitors list
// them (/sys/class/hwmon): each sensor's name (its label, else the monitor's
// name and the sensor's), its reading and its own marks. Many machines,
// virtual ones above all, have none.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct SensoreTemperatura {
    std::string nome;                 // "Tdie", "Package id 0", "acpitz temp1"…
    double gradi = 0;                 // degrees Celsius
    std::optional<double> massima;    // the sensor's own maximum, when it has one
    std::optional<double> critica;    // its critical mark
};

// Every sensor with a readable temperature under `sys` (the root of /sys), in
// the order of the monitors and of their sensors' numbers.
std::vector<SensoreTemperatura> sensoriTemperatura(const std::filesystem::path& sys = "/sys");

}  // namespace velto
