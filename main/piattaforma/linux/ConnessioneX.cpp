/*
 * Owns one xcb connection, opened by the constructor and closed by the destructor. Each query
 * sends its request and waits for the reply, which a unique_ptr releases with free. The queries
 * use `c_` unchecked, so `valida` has to be tested first.
 */
#include "ConnessioneX.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace velto {

ConnessioneX::ConnessioneX() {
    const char* schermo = std::getenv("DISPLAY");
    if (!schermo || !*schermo) return;
    // xcb_connect returns an object even when it fails, and that too must be disconnected: `c_`
    // stays set for the destructor, while `radice_` stays 0 and marks the failure.
    c_ = xcb_connect(nullptr, &schermo_);
    if (xcb_connection_has_error(c_)) return;
    if (const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data) radice_ = s->root;
}

ConnessioneX::~ConnessioneX() {
    if (c_) xcb_disconnect(c_);
}

// The 0 asks the server to create an unknown name, so a name nobody has used yet still gets an
// atom.
xcb_atom_t ConnessioneX::atomo(const char* nome) const {
    const auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(nome)), nome);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(c_, cookie, nullptr),
                                                                       &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<xcb_window_t> ConnessioneX::proprietario(xcb_atom_t selezione) const {
    if (selezione == XCB_ATOM_NONE) return std::nullopt;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> r(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selezione), nullptr), &std::free);
    if (!r || r->owner == XCB_NONE) return std::nullopt;
    return r->owner;
}

std::optional<std::vector<std::uint32_t>> ConnessioneX::valori(xcb_window_t w, xcb_atom_t proprieta,
                                                               xcb_atom_t tipo) const {
    // The length is in 4-byte units: at most 65,536 values are read, and a longer property is cut
    // there.
    const auto cookie = xcb_get_property(c_, 0, w, proprieta, tipo, 0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(c_, cookie, nullptr),
                                                                        &std::free);
    // A missing property has format 0 and gives nothing; one of another type but in 32-bit format
    // comes with no bytes and gives an empty vector.
    if (!r || r->format != 32) return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The reply's length is in bytes: 12 bytes make 3 values.
    return std::vector<std::uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

}  // namespace velto
