#pragma once
// One app or process group as the process sampler measures it.
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

struct VoceApp {
    std::string id;                       // the group key
    std::string nome;                     // what the user sees
    std::optional<std::string> percorso;  // the app's path when the group is an app
    double cpu = 0;                       // percent of the whole machine's processors, 0 to 100
    std::uint64_t memoria = 0;            // bytes
    double watt = 0;                      // average power over the interval
    bool operator==(const VoceApp&) const = default;
};

}  // namespace velto
