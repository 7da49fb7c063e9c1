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
