#pragma once
// The data command-line tools keep in the home's hidden folders: ~/.cache,
// the model stores of local AI tools, Rust's downloads, package managers'
// caches and the versions of Claude Code no longer in use.
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// ~/.cache's entries that an installed app owns are the user-cache source's, not this one's.
void guardaCacheStrumenti(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci);

// The places of the home this source weighs, for the run's one walk to
// weigh them as it reads the hidden folders: the named folders and those whose
// every entry is weighed.
void luoghiDegliStrumenti(const std::string& casa, std::set<std::string>& dichiarati,
                          std::set<std::string>& conFigliPesati);

// True for a lowercased entry name of ~/.cache that the tools' tables name
// (model folders, test browsers, the tool caches): always this source's alone.
bool nomeDegliStrumentiInCache(const std::string& basso);
// True for a (lowercased) entry of ~/.cache whose item the analysis pre-chooses (pip, go-build…).
bool cacheConsigliataInCache(const std::string& basso);

// The old versions of Claude Code in `versioni`: every entry but the highest
// (runs of digits compared by value), less the one the launcher leads into.
std::vector<std::string> versioniVecchieClaudeCode(const std::string& versioni, const std::string& lanciatore);

}  // namespace velto
