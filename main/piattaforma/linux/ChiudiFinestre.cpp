// _NET_CLOSE_WINDOW to the root window for each client of _NET_CLIENT_LIST
// whose _NET_WM_PID is one of the processes (EWMH).
#include "piattaforma/ChiudiFinestre.h"

#include <algorithm>

#include "piattaforma/linux/ConnessioneX.h"

namespace velto {

using x11::atomo;
using x11::valori;

// The return value tells only what was asked: `chiesta` means at least one message was queued, not
// that a window has closed. With `processi` empty nothing can match, and a session that can be
// read gives `nessunaFinestra`.
EsitoChiusuraFinestre chiediChiusuraFinestre(const std::vector<int>& processi) {
    const x11::Connessione x;
    if (!x.pronta()) return EsitoChiusuraFinestre::illeggibile;
    const xcb_screen_t* s = x.schermo;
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
        // Only the first value of the property counts; a window that declares no process is passed
        // over.
        if (p.empty() || std::find(processi.begin(), processi.end(), static_cast<int>(p[0])) == processi.end())
            continue;
        // The braces zero the data words not set below, since the server takes all 32 bytes of the
        // event.
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = f;
        m.type = chiudi;
        m.data.data32[0] = XCB_CURRENT_TIME;
        m.data.data32[1] = 2;   // the request comes from a pager-like tool, not from the app itself
        // The event names the client in `m.window` but goes to the root, with the masks a window
        // manager listens on: the manager does the closing.
        xcb_send_event(x.c, 0, s->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        chiesta = true;
    }
    // xcb buffers its requests, so one flush after the loop sends them all.
    xcb_flush(x.c);
    return chiesta ? EsitoChiusuraFinestre::chiesta : EsitoChiusuraFinestre::nessunaFinestra;
}

}  // namespace velto
