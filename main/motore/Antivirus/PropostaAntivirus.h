#pragma once
// A row of the general check's report that proposes the quarantine.
#include <string>

namespace velto {

struct PropostaAntivirus {
    std::string numero, unita, testo;
    bool operator==(const PropostaAntivirus&) const = default;
};

}  // namespace velto
