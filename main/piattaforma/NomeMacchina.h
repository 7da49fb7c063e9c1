#pragma once
// The names this computer calls itself by, which its own hosts file maps to
// itself: the kernel's host name and the one the system keeps on disk.
#include <set>
#include <string>

namespace velto {

// Each name once; empty names are left out.
std::set<std::string> nomiDellaMacchina();

}  // namespace velto
