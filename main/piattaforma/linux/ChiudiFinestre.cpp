// _NET_CLOSE_WINDOW to the root window for each client of _NET_CLIENT_LIST
// whose _NET_WM_PID is one of the processes (EWMH).
#include "piattaforma/ChiudiFinestre.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace velto {
namespace {

struct Connessione {
    xcb_connection_t* c = nullptr;
    ~Connessione() {
        if (c) xcb_disconnect(c);
    }
};

xcb_atom_t atomo(xcb_connection_t* c, const char* nome) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(nome)), nome);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                       &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property; empty when it is missing.
std::vector<std::uint32_t> valori(xcb_connection_t* c, xcb_window_t w, xcb_atom_t proprieta, xcb_atom_t tipo) {
    const auto cookie = xcb_get_property(c, 0, w, proprieta, tipo, 0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
    if (!r || r->format != 32) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

}  // namespace

EsitoChiusuraFinestre chiediChiusuraFinestre(const std::vector<int>& processi) {
    const char* schermo = std::getenv("DISPLAY");
    if (!schermo || !*schermo) return EsitoChiusuraFinestre::illeggibile;
    Connessione x;
    x.c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x.c)) return EsitoChiusuraFinestre::illeggibile;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    if (!s) return EsitoChiusuraFinestre::illeggibile;
    const xcb_atom_t lista = atomo(x.c, "_NET_CLIENT_LIST");
    const xcb_atom_t pid = atomo(x.c, "_NET_WM_PID");
    const xcb_atom_t chiudi = atomo(x.c, "_NET_CLOSE_WINDOW");
    const xcb_atom_t nessuno = XCB_ATOM_NONE;
    if (lista == nessuno || pid == nessuno || chiudi == nessuno)
        return EsitoChiusuraFinestre::illeggibile;
    const auto finestre = valori(x.c, s->root, lista, XCB_ATOM_WINDOW);
    bool chiesta = false;
    for (const xcb_window_t f : finestre) {
        const auto p = valori(x.c, f, pid, XCB_ATOM_CARDINAL);
        if (p.empty() || std::find(processi.begin(), processi.end(), static_cast<int>(p[0])) == processi.end())
            continue;
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = f;
        m.type = chiudi;
        m.data.data32[0] = XCB_CURRENT_TIME;
        m.data.data32[1] = 2;   // the request comes from a pager-like tool, not from the app itself
        xcb_send_event(x.c, 0, s->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        chiesta = true;
    }
    xcb_flush(x.c);
    return chiesta ? EsitoChiusuraFinestre::chiesta : EsitoChiusuraFinestre::nessunaFinestra;
}

}  // namespace velto
