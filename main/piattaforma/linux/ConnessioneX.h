#pragma once
// The few X11 pieces the window requests share: a connection to the display
// (none without DISPLAY or when it fails), atoms, and 32-bit properties.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace velto::x11 {

struct Connessione {
    xcb_connection_t* c = nullptr;
    const xcb_screen_t* schermo = nullptr;
    Connessione() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) return;
        schermo = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~Connessione() {
        if (c) xcb_disconnect(c);
    }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    bool pronta() const { return c && !xcb_connection_has_error(c) && schermo; }
};

inline xcb_atom_t atomo(xcb_connection_t* c, const char* nome) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(nome)), nome);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                       &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property; empty when it is missing.
inline std::vector<std::uint32_t> valori(xcb_connection_t* c, xcb_window_t w, xcb_atom_t proprieta, xcb_atom_t tipo) {
    const auto cookie = xcb_get_property(c, 0, w, proprieta, tipo, 0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
    if (!r || r->format != 32) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

}  // namespace velto::x11
