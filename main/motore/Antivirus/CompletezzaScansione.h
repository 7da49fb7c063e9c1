#pragma once
// How whole a finished scan was: whether it read with all of Velto's rules,
// and how many of the files it meant to read it did not read whole. Finding
// nothing is "no threat" only when it was whole; anything less is said.
#include <cstdint>
#include <string>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

struct CompletezzaScansione {
    bool senzaTutteLeRegole = false;   // a rule source gave no rule
    // Files left unread or read in part: skipped for their size, refused to
    // the rules, stopped half-way.
    std::int64_t nonLetti = 0;
    bool piena() const { return !senzaTutteLeRegole && nonLetti < 1; }
    bool operator==(const CompletezzaScansione&) const = default;
};

CompletezzaScansione completezzaDi(const EsitoAntivirus& e);

// What was missing, in the words every end of a scan uses: "mancavano alcune
// regole di Velto", "3 file non letti per intero", both joined by " e ";
// empty when the scan was whole.
std::string cosaMancava(const CompletezzaScansione& c);

}  // namespace velto
