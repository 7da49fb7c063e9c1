#pragma once
// The user's own large files not opened for a year, one item each, to the
// Trash. No desktop index knows a last use here: the tour of the user's files
// hands over every file over 100 MiB with the later of its access and change
// times, and this source, run last, judges them, so the home is walked once.
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// " dal 3 marzo 2025": the date in the user's language.
std::string testoDalGiorno(const Momento& data);

// `candidati`: the tour's large files with their last use; a file that an
// item of `voci` already holds is not offered twice.
void guardaFileNonAperti(const std::string& casa, const std::vector<FileGrande>& candidati, VociDellaCorsa& voci);

}  // namespace velto
