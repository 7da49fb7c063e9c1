#pragma once
// A background service record with only its label and main process set.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Servizi/ServizioBG.h"

namespace velto::prova {

inline ServizioBG servizioDiProva(const std::string& label, std::optional<std::int32_t> pid = std::nullopt) {
    ServizioBG s;
    s.label = label;
    s.pid = pid;
    return s;
}

}  // namespace velto::prova
