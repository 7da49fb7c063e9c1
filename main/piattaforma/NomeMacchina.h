#pragma once
// The names this computer calls itself by, which its own hosts file maps to
// itself: the kernel's host name (/proc/sys/kernel/hostname under the system
// root) and the one the system keeps in /etc/hostname, each also in its short
// form ("macchina" for "macchina.lan").
#include <set>
#include <string>

namespace velto {

// Each name once; empty names are left out.
std::set<std::string> nomiDellaMacchina();

}  // namespace velto
