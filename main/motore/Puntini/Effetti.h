#pragma once
// The light effects that run over the dot pictures, as pure functions of the
// dot's place and of time: every frame is computed from the time alone.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velto {

enum class Effetto { nessuno, onda, grana, raggio, cursore };
inline constexpr std::array<Effetto, 5> tuttiGliEffetti{Effetto::nessuno, Effetto::onda, Effetto::grana,
                                                        Effetto::raggio, Effetto::cursore};
std::string_view testoEffetto(Effetto e);
std::optional<Effetto> effettoDaTesto(std::string_view testo);

// The pace of a running space analysis: progress shown 0…1 and the
// brightness of its effect 0…1. While present it replaces the chosen effect.
struct Andatura {
    double p = 0;
    double luce = 0;
};

// Per-dot noise: a fixed 64-bit mix of the dot's state, as a number in [0, 1).
inline constexpr std::uint64_t passoRumore = 0x9E3779B97F4A7C15ull;
std::uint64_t mescolaRumore(std::uint64_t s);
double rumore(std::uint64_t s);

// Empty and half-tone dots light with the intensity × this; filled ones unscaled.
double attenuazione(Effetto e);

// The intensity of dot i of a field (dots row by row, left to right).
double intensitaCampo(Effetto e, int i, int colonne, int righe, int totale, double tempo,
                      const std::optional<Andatura>& andatura);

// The intensity of dot j (counted from the bottom) of a column that stands at
// `indice` among `colonne` columns of `punti` dots.
double intensitaColonna(Effetto e, int j, int punti, int indice, int colonne, double tempo);

// The head of the `cursore` effect: whole part of tempo × 70, modulo `quanti`
// (NaN and infinite times give 0; huge finite times never overflow).
long long testaCursore(double tempo, long long quanti);

}  // namespace velto
