#pragma once
// Physical memory and the part in use, as the kernel counts them.
#include <cstdint>
#include <filesystem>
#include <string>

namespace velto {

struct MemoriaSistema {
    std::uint64_t totale = 0;   // bytes; 0 when unreadable
    std::uint64_t usata = 0;    // total minus what is available without swapping
    std::uint64_t cache = 0;    // bytes the kernel can reclaim: file pages and reclaimable slabs
    std::uint64_t swap = 0;     // bytes of swap in use
    std::uint64_t swapTotale = 0;   // bytes of swap space; 0 without swap
    // Memory pressure on the three levels the monitor knows: 1 normal,
    // 2 warning, 4 critical; 1 when the kernel reports no pressure figures.
    int pressione = 1;
};

// The pressure level from the text of /proc/pressure/memory (1 when it is
// missing or garbled).
int livelloPressione(const std::string& psi);

MemoriaSistema memoriaDiSistema();
// The same from another root of /proc (tests).
MemoriaSistema memoriaDiSistema(const std::filesystem::path& radice);

}  // namespace velto
