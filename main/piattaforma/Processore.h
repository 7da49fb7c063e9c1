#pragma once
// The processor's cumulative tick counters, one set per logical processor.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velto {

// Ticks since boot of one logical processor. The counters are kept at 32 bits,
// so they wrap: whoever compares two readings takes differences modulo 2^32.
struct TicchiCore {
    std::uint32_t utente = 0;
    std::uint32_t sistema = 0;
    std::uint32_t nice = 0;
    std::uint32_t riposo = 0;
};

// One element per logical processor in the kernel's order; empty when the
// counters cannot be read or any processor's line is short or garbled.
std::vector<TicchiCore> leggiTicchi();
// The same from another root of /proc (tests).
std::vector<TicchiCore> leggiTicchi(const std::filesystem::path& radice);

// The number of logical processors online now (at least 1).
int coreAttivi();

}  // namespace velto
