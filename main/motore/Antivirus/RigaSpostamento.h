#pragma once
// A row that reports the moves into quarantine: count, "file in quarantena",
// the note, and the places followed by " → Quarantena". When nothing moved it
// counts what stayed ("file non spostati") and names no quarantine.
#include <string>

namespace velto {

struct RigaSpostamento {
    std::string numero, unita, nota, strada;
    bool operator==(const RigaSpostamento&) const = default;
};

}  // namespace velto
