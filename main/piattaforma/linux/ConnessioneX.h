#pragma once
// What the window readers share: one connection to the X server of $DISPLAY,
// atoms by name and the 32-bit values of a window property.
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace velto {

class ConnessioneX {
public:
    // Connects to $DISPLAY; `valida` is false without a display or a server.
    ConnessioneX();
    ~ConnessioneX();
    ConnessioneX(const ConnessioneX&) = delete;
    ConnessioneX& operator=(const ConnessioneX&) = delete;

    bool valida() const { return radice_ != 0; }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t radice() const { return radice_; }
    // The screen that $DISPLAY names (":0.1" → 1), whose selections are "_S<n>".
    int schermo() const { return schermo_; }
    // The window that owns a selection; nothing when none does or the server cannot answer.
    std::optional<xcb_window_t> proprietario(xcb_atom_t selezione) const;
    // XCB_ATOM_NONE when the server cannot answer.
    xcb_atom_t atomo(const char* nome) const;
    // The values of a property in 32-bit format; nothing when the window
    // lacks it or it has another format.
    std::optional<std::vector<std::uint32_t>> valori(xcb_window_t w, xcb_atom_t proprieta, xcb_atom_t tipo) const;

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t radice_ = 0;
    int schermo_ = 0;
};

}  // namespace velto
