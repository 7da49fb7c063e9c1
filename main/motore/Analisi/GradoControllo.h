#pragma once
// The depth of a check (of the space analysis and of the general check),
// stored and passed by its raw text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

enum class GradoControllo { leggero, intermedio, profondo };

inline constexpr std::array<GradoControllo, 3> tuttiIGradi{GradoControllo::leggero, GradoControllo::intermedio,
                                                            GradoControllo::profondo};

// "leggero", "intermedio", "profondo".
std::string_view testoGrado(GradoControllo grado);
// No depth for any other text (callers then fall back to `intermedio`).
std::optional<GradoControllo> gradoDaTesto(std::string_view testo);
// The name a person reads: "leggero", "intermedio", "profondissimo".
std::string nomeGradoMinuscolo(GradoControllo g);
// The same name agreed with a feminine word ("analisi", "scansione"):
// "leggera", "intermedia", "profondissima". Every page and the log name a
// depth by these words only.
std::string nomeGradoFemminile(GradoControllo g);
// The scan mode of a check's grade, by its raw value: "arrivi", "profonda", "totale".
std::string_view modoScansioneDelGrado(GradoControllo grado);
// The grade whose check runs that mode; none for a mode no grade runs ("veloce").
std::optional<GradoControllo> gradoDelModoScansione(std::string_view modo);

}  // namespace velto
