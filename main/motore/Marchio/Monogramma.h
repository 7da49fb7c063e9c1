#pragma once
// Velto's author's monogram: its outline kept as two tiny path texts (absolute
// M, L, C and Z commands, y growing upwards) turned into one path once per
// process. The reader is strict in the one way that matters: a number that
// does not read as a whole is dropped, and a command short of numbers draws nothing.
#include <string_view>
#include <vector>

namespace velto {

struct ComandoTracciato {
    enum class Tipo { muovi, linea, curva, chiudi };
    Tipo tipo = Tipo::muovi;
    // muovi, linea: the point; curva: control, control, end.
    std::vector<double> numeri;
    bool operator==(const ComandoTracciato&) const = default;
};

// One path text as commands, in its own coordinates.
std::vector<ComandoTracciato> leggiTracciato(std::string_view testo);

// The whole outline: every entry's commands flipped upright (y grows
// downwards) and moved by the entry's offsets. Built once.
const std::vector<ComandoTracciato>& tracciatoMonogramma();

// The studio's name next to the monogram.
inline constexpr const char* nomeStudio = "Corva";

}  // namespace velto
