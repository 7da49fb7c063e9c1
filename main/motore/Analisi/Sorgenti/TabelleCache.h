#pragma once
// The fixed lists of the cache sources. Fragments are lowercase and looked
// for in lowercased names unless said otherwise.
#include <string>
#include <utility>
#include <vector>

namespace velto {

// Folders of browsers that test tools download.
const std::vector<std::string>& browserDiProva();
// A removed app's data folder with one of these fragments is never offered.
const std::vector<std::string>& datiPreziosi();
// Adobe's media cache folders under ~/Library/Application Support/Adobe/Common.
const std::vector<std::string>& cartelleMediaAdobe();
// The Adobe programs that use the media cache (case-sensitive fragments of app names).
const std::vector<std::string>& programmiAdobe();
// The compilers that use the shared module cache.
const std::vector<std::string>& compilatori();
// Endings of live databases and locks.
const std::vector<std::string>& suffissiDiLavoro();

}  // namespace velto
