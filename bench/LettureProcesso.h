#pragma once
// How many read calls this process has made so far (the kernel's count in
// /proc/self/io), to give a benchmark's reads per item.
#include <cstdint>
#include <fstream>
#include <string>

namespace velto::bench {

inline std::uint64_t lettureFatte() {
    std::ifstream io("/proc/self/io");
    std::string chiave;
    std::uint64_t valore = 0;
    while (io >> chiave >> valore)
        if (chiave == "syscr:") return valore;
    return 0;
}

}  // namespace velto::bench
