#pragma once
#include "motore/Analisi/StatoCorsa.h"
// iCloud Drive files kept on the disk and untouched for two weeks, offered
// for removal of the local copy; large downloads of other cloud services
// are mentioned in the notes.
namespace velto {


void guardaICloud(const ContestoCorsa& corsa, VociDellaCorsa& voci);

}  // namespace velto
