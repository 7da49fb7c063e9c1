#pragma once
// The depth of a scan, stored, sent and passed to the scan child by its Italian word.
#include <optional>
#include <string_view>

namespace velto {

enum class ModoAntivirus { arrivi, veloce, profonda, totale };

std::string_view testoModo(ModoAntivirus modo);
// Exact, case-sensitive: any other word is no mode.
std::optional<ModoAntivirus> modoDaTesto(std::string_view testo);
// Where a mode must be had: an unknown word becomes `veloce`.
ModoAntivirus modoOVeloce(std::string_view testo);

}  // namespace velto
