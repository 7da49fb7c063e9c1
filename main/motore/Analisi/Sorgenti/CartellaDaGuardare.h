#pragma once
// The top folder of a source: whether it may be read, with the source's
// warning in the analysis when it may not.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


// True when the folder can be opened as a folder. A reserved folder, or one
// that exists and refuses to open, adds `avviso` to the run's warnings; a
// folder that does not exist is simply empty and warns of nothing.
bool cartellaDaGuardare(VociDellaCorsa& voci, const std::string& cartella, const std::string& avviso);

// True when `base` followed by each of `parti` in turn is a folder of its own
// (no link): a path inside an app's container leads nowhere else.
bool soloCartelleVere(const std::string& base, const std::vector<std::string>& parti);

}  // namespace velto
