#pragma once
// Turns one arrived path into one verdict: what kind of item it is and the
// signals that matter for that kind (the download's origin, the signature,
// the first bytes, the rules, the list of malicious extensions, the package
// signature), with fixed Italian texts. Runs in the arrival check child
// before its sandbox; the registry and the archives come later.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// How much of an item the rules went through: all of it (or it has no bytes
// of its own to read), none (it could not be read), none because it is
// over the size limit, or its start only (they ran out of time on it).
enum class LetturaRegole { intera, nonLetta, troppoGrande, interrotta };

// A verdict the rules did not weigh fully: raised to at least `almenoA`, its
// "no rule matches" given way to `nota` (a sentence that starts with a blank),
// which is said once; a clean verdict made a warning is titled "Non
// controllato: <nome>". A browser extension is judged by the list alone, and
// a danger found stays as it is.
EsitoArrivo nonGuardatoDalleRegole(EsitoArrivo e, EsitoArrivo::Livello almenoA, std::string_view nota);

// Never fails: every problem becomes a milder verdict, and never "pulito"
// for a file the rules did not read whole. `motore` may be null.
EsitoArrivo classificaArrivo(const std::string& percorso, const MotoreAntivirus* motore);

// The verdict of an item that the rules matched (`corrispondenze` not empty).
EsitoArrivo esitoDaRegole(EsitoArrivo::Tipo tipo, const std::vector<RegolaTrovata>& corrispondenze,
                          const std::string& percorso, std::int64_t byte, const std::optional<std::string>& sito);

}  // namespace velto
