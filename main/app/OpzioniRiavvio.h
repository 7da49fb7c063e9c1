#pragma once
// How the quiet relaunch paces itself and what it hands on. The product
// leaves every field unset, so the fixed measures apply; the test executable
// gives its own through the process entry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct OpzioniRiavvio {
    std::optional<double> primoControlloSecondi;     // also scheduled right at the start
    std::optional<double> spaziaturaSecondi;
    std::optional<double> riprovaSecondi;
    std::optional<std::uint64_t> sogliaImprontaByte;
    std::vector<std::string> ambienteNuova;          // added to the new copy's environment
    std::function<void(const std::string&)> traccia; // the relaunch's trace lines
};

}  // namespace velto
