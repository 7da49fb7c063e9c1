#pragma once
// The files the user has just put back from the quarantine. Putting one back
// is the user's own choice after reading its verdict: the arrival watchdog,
// which sees it appear again in its folder, takes it for that choice rather
// than for a new arrival to alarm about.
#include <string>

namespace velto::RimessiDallaQuarantena {

// Remembers a path put back now.
void segna(const std::string& percorso);
// True when the path, or the item it lies in, was put back a short while ago.
bool appenaRimesso(const std::string& percorso);

}  // namespace velto::RimessiDallaQuarantena
