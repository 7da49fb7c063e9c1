/*
 * Asks the X server which processes own windows, which one owns the active window and which ones
 * make up the desktop itself, and watches for changes of the active window. Each query opens its
 * own ConnessioneX, resolves the atoms it needs and turns windows into process ids through
 * _NET_WM_PID; a window without one is left out. The watcher keeps its connection in Stato, read
 * by a thread of its own; a pipe wakes that thread for the end, so the destructor writes to it and
 * then joins.
 */
#include "piattaforma/Finestre.h"

#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ConnessioneX.h"
#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

std::optional<int> pidDellaFinestra(const ConnessioneX& x, xcb_window_t f, xcb_atom_t pid) {
    const auto p = x.valori(f, pid, XCB_ATOM_CARDINAL);
    if (!p || p->empty() || (*p)[0] == 0) return std::nullopt;
    return static_cast<int>((*p)[0]);
}

// Two steps: a property of the root names the active window, then that window's own property names
// its process. Window 0 stands for no active window and ends the search early.
std::optional<int> pidAttivo(const ConnessioneX& x, xcb_atom_t attiva, xcb_atom_t pid) {
    const auto a = x.valori(x.radice(), attiva, XCB_ATOM_WINDOW);
    if (!a || a->empty() || (*a)[0] == 0) return std::nullopt;
    return pidDellaFinestra(x, (*a)[0], pid);
}

// The windows whose type (first of _NET_WM_WINDOW_TYPE's list or any of it)
// is a panel or the desktop; the requests go out together, then the answers are read.
std::vector<xcb_window_t> finestreDelDesktop(const ConnessioneX& x, const std::vector<xcb_window_t>& finestre) {
    const xcb_atom_t tipo = x.atomo("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t pannello = x.atomo("_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t scrivania = x.atomo("_NET_WM_WINDOW_TYPE_DESKTOP");
    if (tipo == XCB_ATOM_NONE) return {};
    std::vector<xcb_get_property_cookie_t> richieste;
    richieste.reserve(finestre.size());
    // All requests leave before the first reply is read, so the list costs about one round trip
    // and not one per window. The 16 counts 32-bit units: up to 16 types are read.
    for (const xcb_window_t f : finestre) richieste.push_back(xcb_get_property(x.c(), 0, f, tipo, XCB_ATOM_ATOM, 0, 16));
    std::vector<xcb_window_t> trovate;
    for (std::size_t i = 0; i < finestre.size(); ++i) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(x.c(), richieste[i], nullptr), &std::free);
        if (!r || r->format != 32) continue;
        const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
        const int n = xcb_get_property_value_length(r.get()) / 4;
        if (std::any_of(v, v + n, [&](xcb_atom_t a) { return a == pannello || a == scrivania; }))
            trovate.push_back(finestre[i]);
    }
    return trovate;
}

std::vector<xcb_window_t> finestreInCima(const ConnessioneX& x) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> r(
        xcb_query_tree_reply(x.c(), xcb_query_tree(x.c(), x.radice()), nullptr), &std::free);
    if (!r) return {};
    const xcb_window_t* figli = xcb_query_tree_children(r.get());
    return std::vector<xcb_window_t>(figli, figli + xcb_query_tree_children_length(r.get()));
}

}  // namespace

std::set<int> pidDelDesktop() {
    const ConnessioneX x;
    if (!x.valida()) return {};
    const xcb_atom_t pid = x.atomo("_NET_WM_PID");
    if (pid == XCB_ATOM_NONE) return {};
    std::set<int> r;
    const auto aggiungi = [&](xcb_window_t f) {
        if (const auto p = pidDellaFinestra(x, f, pid)) r.insert(*p);
    };
    // These selections belong to a screen and carry its number, as in _NET_WM_CM_S0; the owner's
    // window leads to the compositor, the tray or the window manager.
    const std::string n = std::to_string(x.schermo());
    for (const std::string& selezione : {"_NET_WM_CM_S" + n, "_NET_SYSTEM_TRAY_S" + n, "WM_S" + n})
        if (const auto f = x.proprietario(x.atomo(selezione.c_str()))) aggiungi(*f);
    if (const auto verifica = x.valori(x.radice(), x.atomo("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
        verifica && !verifica->empty())
        aggiungi((*verifica)[0]);
    std::vector<xcb_window_t> finestre = finestreInCima(x);
    // A window manager may put client windows inside frames of its own, where they are no longer
    // children of the root, so its list is added. Repeated windows do no harm: the pids go into a
    // set.
    if (const auto gestite = x.valori(x.radice(), x.atomo("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))
        finestre.insert(finestre.end(), gestite->begin(), gestite->end());
    for (const xcb_window_t f : finestreDelDesktop(x, finestre)) aggiungi(f);
    return r;
}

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
    // With no thread to be had, nothing is watched: never an exception for the caller.
    try {
        // The thread borrows the state by bare pointer, which holds because the destructor joins
        // before the state goes. The callback runs on this thread, not the caller's.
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
                // xcb_poll_for_event gives null on a broken connection too, so the error is asked
                // for apart; without this the loop could spin on a socket that poll keeps
                // reporting.
                if (xcb_connection_has_error(s->x.c())) return;
                if (cambiata) {
                    const auto p = pidAttivo(s->x, attiva, pid);
                    // The same window told again (a focus round-trip) is not a new activation.
                    if (p && p != ultimo && attivata) attivata(*p);
                    // Stored even when empty: process 40, then none, then 40 again calls back
                    // twice, while 40 followed by 40 calls once.
                    ultimo = p;
                }
                const int n = ::poll(attese, 2, -1);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 || attese[1].revents) return;
            }
        });
    } catch (const std::system_error&) {
        return;
    }
}

// A byte in the pipe ends the poll, and the join waits for a callback still running. The object
// must therefore not be destroyed from inside its own callback, where the thread would join
// itself.
OsservaFinestraAttiva::~OsservaFinestraAttiva() {
    if (!stato_->filo.joinable()) return;
    const char c = 1;
    [[maybe_unused]] const auto scritti = ::write(stato_->svegliaScrivi.get(), &c, 1);
    stato_->filo.join();
}

}  // namespace velto
