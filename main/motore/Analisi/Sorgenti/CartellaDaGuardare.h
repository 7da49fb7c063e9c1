#pragma once
// The top folder of a source: whether it may be read.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


// True when the folder can be opened as a folder. The other system's Library
// folders are read where some program made them in a home here, yet they are
// no place this system's programs keep their data: one that is missing or
// refuses to open is no fault to tell the person of, and warns of nothing.
bool cartellaDaGuardare(const std::string& cartella);

// True when `base` followed by each of `parti` in turn is a folder of its own
// (no link): a path inside an app's container leads nowhere else.
bool soloCartelleVere(const std::string& base, const std::vector<std::string>& parti);

}  // namespace velto
