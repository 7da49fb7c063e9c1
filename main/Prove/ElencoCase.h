#pragma once
// The listing of the uninstaller's photo tour ("case.txt"): how long the
// reading of the installed apps took, how many there are and how many are the
// user's own, the developer teams the computer holds signing identities for,
// and the apps grouped by vendor.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"

namespace velto::Prove {

// The apps by lowercased vendor, each group in the order of the list.
std::map<std::string, std::vector<AppDaTogliere>> raggruppaPerCasa(const std::vector<AppDaTogliere>& app);

// "elenco: 1.84 s · 112 app · tue 3", "squadre del Mac: " + the teams sorted,
// then one line per group in the order of its lowercased key: the vendor as
// the group's first app writes it, a tab, the count, a tab, the names in list
// order (" (tua)" after the user's own), joined by ", ".
std::vector<std::string> righeCase(const std::vector<AppDaTogliere>& app, double secondiLettura,
                                   const std::set<std::string>& squadre);

}  // namespace velto::Prove
