#pragma once
// The desktop's windows as the window manager publishes them (EWMH on X11):
// which processes own a window and which window is active. Under Wayland or
// without a display the list is unreadable, which is never the same as empty.
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace velto {

// The processes that own at least one managed window, minimised, hidden or on
// another desktop included; nothing when the list cannot be read.
std::optional<std::set<int>> pidConFinestre();

// The processes that make the desktop itself on this display, each known by
// its window's _NET_WM_PID: the owners of the compositor, tray and window
// manager selections (_NET_WM_CM_S<n>, _NET_SYSTEM_TRAY_S<n>, WM_S<n>), the
// window manager's check window (_NET_SUPPORTING_WM_CHECK), and the panels
// and desktop windows (_NET_WM_WINDOW_TYPE_DOCK, _DESKTOP) among the managed
// and the top-level windows. Empty without a display.
std::set<int> pidDelDesktop();

// The process of the active window; nothing when there is none or it cannot be read.
std::optional<int> pidFinestraAttiva();

// Told the process of each window that becomes active, on a thread of its own.
// Without a readable display it never calls.
class OsservaFinestraAttiva {
public:
    explicit OsservaFinestraAttiva(std::function<void(int pid)> attivata);
    ~OsservaFinestraAttiva();   // stops the thread; no call comes after
    OsservaFinestraAttiva(const OsservaFinestraAttiva&) = delete;
    OsservaFinestraAttiva& operator=(const OsservaFinestraAttiva&) = delete;

private:
    struct Stato;
    std::unique_ptr<Stato> stato_;
};

}  // namespace velto
