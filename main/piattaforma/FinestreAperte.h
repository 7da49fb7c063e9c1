#pragma once
// Which processes own a window of the desktop, and which one is in front:
// the window manager's client list and active window (EWMH). Without an X11
// display (Wayland, none) the list is unreadable, which is never "no window".
#include <optional>
#include <set>

namespace velto {

struct FinestreAperte {
    std::set<int> pidConFinestre;
    std::optional<int> pidDavanti;
    // The processes that make the desktop itself (compositor, window manager,
    // tray host, panels): never the person's apps.
    std::set<int> pidDelDesktop = {};
};

std::optional<FinestreAperte> leggiFinestreAperte();

}  // namespace velto
