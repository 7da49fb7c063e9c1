#pragma once
// Physical memory and the part in use, as the kernel counts them.
#include <cstdint>
#include <filesystem>

namespace velto {

struct MemoriaSistema {
    std::uint64_t totale = 0;   // bytes; 0 when unreadable
    std::uint64_t usata = 0;    // total minus what is available without swapping
};

MemoriaSistema memoriaDiSistema();
// The same from another root of /proc (tests).
MemoriaSistema memoriaDiSistema(const std::filesystem::path& radice);

}  // namespace velto
