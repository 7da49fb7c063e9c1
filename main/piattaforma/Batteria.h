#pragma once
// The machine's own battery as the kernel's power-supply class shows it
// (/sys/class/power_supply): its full-charge and design capacities and its
// charge cycles. Batteries of devices (a mouse, a keyboard) are not the
// machine's and are passed over.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace velto {

struct LetturaBatteria {
    std::optional<std::uint64_t> piena;      // what it holds when full (µWh or µAh)
    std::optional<std::uint64_t> progetto;   // what it held new, in the same unit
    std::optional<std::int64_t> cicli;
};

// The first battery of the machine, in name order; nothing without one.
std::optional<LetturaBatteria> letturaBatteria(const std::filesystem::path& sys = "/sys");

}  // namespace velto
