#pragma once
// What Xcode leaves in the user's Developer folder: the build folders of
// projects, the shared module cache, the debug symbols copied from devices,
// the archives and the simulators' caches; then the simulators themselves.
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

void guardaXcode(const ContestoCorsa& corsa, VociDellaCorsa& voci);

}  // namespace velto
