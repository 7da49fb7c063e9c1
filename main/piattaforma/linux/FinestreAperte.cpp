// _NET_CLIENT_LIST and _NET_ACTIVE_WINDOW of the root window, each window's
// _NET_WM_PID (EWMH).
#include "piattaforma/FinestreAperte.h"

#include "piattaforma/linux/ConnessioneX.h"

namespace velto {

std::optional<FinestreAperte> leggiFinestreAperte() {
    const x11::Connessione x;
    if (!x.pronta()) return std::nullopt;
    const xcb_atom_t lista = x11::atomo(x.c, "_NET_CLIENT_LIST");
    const xcb_atom_t attiva = x11::atomo(x.c, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t pid = x11::atomo(x.c, "_NET_WM_PID");
    if (lista == XCB_ATOM_NONE || pid == XCB_ATOM_NONE) return std::nullopt;
    FinestreAperte f;
    for (const xcb_window_t w : x11::valori(x.c, x.schermo->root, lista, XCB_ATOM_WINDOW))
        if (const auto p = x11::valori(x.c, w, pid, XCB_ATOM_CARDINAL); !p.empty()) f.pidConFinestre.insert(static_cast<int>(p[0]));
    if (attiva != XCB_ATOM_NONE)
        if (const auto a = x11::valori(x.c, x.schermo->root, attiva, XCB_ATOM_WINDOW); !a.empty() && a[0] != 0)
            if (const auto p = x11::valori(x.c, a[0], pid, XCB_ATOM_CARDINAL); !p.empty()) f.pidDavanti = static_cast<int>(p[0]);
    return f;
}

}  // namespace velto
