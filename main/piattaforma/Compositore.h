#pragma once
// Whether a compositing manager runs on the X display: without one, a window's
// see-through pixels reach the screen as black, so translucent windows must
// cut themselves to their visible shape. The answer is the owner of the
// display's `_NET_WM_CM_S<screen>` selection (EWMH), read live.
#include <functional>
#include <memory>
#include <optional>

namespace velto {

// Nothing without an X display to ask.
std::optional<bool> compositoreAttivoX();

// Told each time a compositing manager starts or stops on the X display, from a
// thread of its own; the first call tells the state at start. Without a readable
// display it never calls.
class OsservaCompositore {
public:
    explicit OsservaCompositore(std::function<void(bool attivo)> cambiato);
    ~OsservaCompositore();   // stops the thread; no call comes after
    OsservaCompositore(const OsservaCompositore&) = delete;
    OsservaCompositore& operator=(const OsservaCompositore&) = delete;

private:
    struct Stato;
    std::unique_ptr<Stato> stato_;
};

}  // namespace velto
