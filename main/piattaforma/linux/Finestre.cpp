#include "piattaforma/Finestre.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "ConnessioneX.h"
#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

std::optional<int> pidDellaFinestra(const ConnessioneX& x, xcb_window_t f, xcb_atom_t pid) {
    const auto p = x.valori(f, pid, XCB_ATOM_CARDINAL);
    if (!p || p->empty() || (*p)[0] == 0) return std::nullopt;
    return static_cast<int>((*p)[0]);
}

std::optional<int> pidAttivo(const ConnessioneX& x, xcb_atom_t attiva, xcb_atom_t pid) {
    const auto a = x.valori(x.radice(), attiva, XCB_ATOM_WINDOW);
    if (!a || a->empty() || (*a)[0] == 0) return std::nullopt;
    return pidDellaFinestra(x, (*a)[0], pid);
}

}  // namespace

std::optional<std::set<int>> pidConFinestre() {
    const ConnessioneX x;
    if (!x.valida()) return std::nullopt;
    const xcb_atom_t lista = x.atomo("_NET_CLIENT_LIST");
    const xcb_atom_t pid = x.atomo("_NET_WM_PID");
    if (lista == XCB_ATOM_NONE || pid == XCB_ATOM_NONE) return std::nullopt;
    // A window manager that publishes no list leaves us blind, not windowless.
    const auto finestre = x.valori(x.radice(), lista, XCB_ATOM_WINDOW);
    if (!finestre) return std::nullopt;
    std::set<int> r;
    for (const xcb_window_t f : *finestre)
        if (const auto p = pidDellaFinestra(x, f, pid)) r.insert(*p);
    return r;
}

std::optional<int> pidFinestraAttiva() {
    const ConnessioneX x;
    if (!x.valida()) return std::nullopt;
    return pidAttivo(x, x.atomo("_NET_ACTIVE_WINDOW"), x.atomo("_NET_WM_PID"));
}

struct OsservaFinestraAttiva::Stato {
    ConnessioneX x;
    Descrittore svegliaLeggi, svegliaScrivi;
    std::thread filo;
};

OsservaFinestraAttiva::OsservaFinestraAttiva(std::function<void(int)> attivata) : stato_(std::make_unique<Stato>()) {
    int sveglia[2];
    if (!stato_->x.valida() || ::pipe2(sveglia, O_CLOEXEC) != 0) return;
    stato_->svegliaLeggi = Descrittore(sveglia[0]);
    stato_->svegliaScrivi = Descrittore(sveglia[1]);
    const ConnessioneX& x = stato_->x;
    const xcb_atom_t attiva = x.atomo("_NET_ACTIVE_WINDOW");
    const xcb_atom_t pid = x.atomo("_NET_WM_PID");
    const std::uint32_t maschera = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Checked: once it returns, no change of the active window can slip by unseen.
    std::free(xcb_request_check(x.c(), xcb_change_window_attributes_checked(x.c(), x.radice(), XCB_CW_EVENT_MASK, &maschera)));
    stato_->filo = std::thread([s = stato_.get(), attiva, pid, attivata = std::move(attivata)] {
        pollfd attese[2] = {{xcb_get_file_descriptor(s->x.c()), POLLIN, 0}, {s->svegliaLeggi.get(), POLLIN, 0}};
        std::optional<int> ultimo;
        for (;;) {
            bool cambiata = false;
            while (xcb_generic_event_t* e = xcb_poll_for_event(s->x.c())) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                    reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == attiva)
                    cambiata = true;
                std::free(e);
            }
            if (xcb_connection_has_error(s->x.c())) return;
            if (cambiata) {
                const auto p = pidAttivo(s->x, attiva, pid);
                // The same window told again (a focus round-trip) is not a new activation.
                if (p && p != ultimo && attivata) attivata(*p);
                ultimo = p;
            }
            const int n = ::poll(attese, 2, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || attese[1].revents) return;
        }
    });
}

OsservaFinestraAttiva::~OsservaFinestraAttiva() {
    if (!stato_->filo.joinable()) return;
    const char c = 1;
    [[maybe_unused]] const auto scritti = ::write(stato_->svegliaScrivi.get(), &c, 1);
    stato_->filo.join();
}

}  // namespace velto
