#pragma once
// Stopping a child together with everything it started, also the tools that
// it ran in process groups of their own.
#include <vector>

namespace velto {

// The processes whose parent chain leads to `pid` (not `pid` itself).
std::vector<int> processiDiscendenti(int pid);

// Freezes the group of `pid` (so nothing new is started), kills the groups of
// all its descendants, then kills its own group. The caller still reaps `pid`.
void fermaAlberoProcessi(int pid);

}  // namespace velto
