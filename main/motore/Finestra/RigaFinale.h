#pragma once
// One line of what a tidy-up says of itself at its end: its text and whether
// it tells something done, done in part, that could not be done, or a plain
// note. A line that failed, or did only part of its work, is never drawn or
// counted as done.
#include <string>
#include <vector>

namespace velto {

struct RigaFinale {
    enum class Tipo { fatto, nonFatto, nota, inParte };
    std::string testo;
    Tipo tipo = Tipo::fatto;
    bool operator==(const RigaFinale&) const = default;
};

// How many of `righe` are of `tipo`.
int contaRighe(const std::vector<RigaFinale>& righe, RigaFinale::Tipo tipo);

}  // namespace velto
