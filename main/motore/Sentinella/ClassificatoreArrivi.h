#pragma once
// Turns one arrived path into one verdict: what kind of item it is and the
// signals that matter for that kind (the download's origin, the signature,
// the first bytes, the rules, the list of malicious extensions, the package
// signature), with fixed Italian texts. Runs in the arrival check child
// before its sandbox; the registry and the archives come later.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Sentinella/EsitoArrivo.h"

namespace velto {

class MotoreAntivirus;

// Above this an item is not scanned with the rules (an item that cannot be measured is).
inline constexpr std::int64_t massimoByteEsameArrivo = 209'715'200;

// The size an arrival's verdict records: a file's own length (st_size, what a
// file manager shows), never the blocks it occupies; a folder has no length
// of its own and gives its tree's weight. Nothing when it cannot be examined.
std::optional<std::int64_t> byteDellArrivo(const std::string& percorso);

// Never fails: every problem becomes a milder verdict. `motore` may be null.
EsitoArrivo classificaArrivo(const std::string& percorso, const MotoreAntivirus* motore);

// The verdict of an item that the rules matched (`corrispondenze` not empty).
EsitoArrivo esitoDaRegole(EsitoArrivo::Tipo tipo, const std::vector<RegolaTrovata>& corrispondenze,
                          const std::string& percorso, std::int64_t byte, const std::optional<std::string>& sito);

}  // namespace velto
