#pragma once
// How hot the machine runs, as the kernel's thermal zones and hardware sensors
// tell it against their own trip points: the stand-in for the system's
// thermal state (nominal, serious, critical). Many machines, virtual ones
// above all, report nothing: that is no reading, never "cool".
#include <filesystem>
#include <optional>

namespace velto {

enum class StatoTermico {
    nominale,   // below every trip point that cools the machine down
    serio,      // at or above a passive trip point (the kernel slows the processor) or a sensor's maximum
    critico,    // at or above a hot or critical trip point, or a sensor's critical mark
};

// The worst state of every zone and sensor under `sys` (the root of /sys);
// nothing when none reports a temperature with a trip point to compare.
std::optional<StatoTermico> statoTermico(const std::filesystem::path& sys = "/sys");

}  // namespace velto
