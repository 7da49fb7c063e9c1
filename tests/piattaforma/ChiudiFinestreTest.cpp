// The polite close against a real X server: the test plays the window
// manager (it publishes the client list and takes the root's redirect) and
// sees which windows the request names.
#include "piattaforma/ChiudiFinestre.h"
#include "piattaforma/Compositore.h"
#include "piattaforma/Finestre.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace velto {
namespace {

// Xvfb on a display it picks itself; nothing when Xvfb is missing.
class Xvfb {
public:
    // The child runs the server with the pipe's write end as its -displayfd: Xvfb chooses a free
    // display, then writes its number and a newline there once it is ready for clients.
    Xvfb() {
        // Without Xvfb pid_ stays -1 and display_ empty; the tests read that as a reason to skip.
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tubo[0]);
            const std::string fd = std::to_string(tubo[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                    static_cast<char*>(nullptr));
            // Reached only when exec fails. The exit closes the child's end of the pipe, so the
            // parent reads end of file and display_ stays empty; _exit keeps the copied test
            // process from running its own exit handlers.
            _exit(127);
        }
        ::close(tubo[1]);
        // The parent has closed its write end by now, so a child that dies ends the loop with end
        // of file. Each character may take up to ten seconds; "99" and a newline give ":99".
        std::string numero;
        pollfd p{tubo[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
        ::close(tubo[0]);
        if (!numero.empty()) display_ = ":" + numero;
    }
    // A pid of -1 must not reach kill, which would take it as every process this user may signal.
    // The wait after the signal reaps the child.
    ~Xvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::optional<std::string>& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> display_;
};

// Restores DISPLAY as it was.
class Schermo {
public:
    // A null value means no DISPLAY at all. The old value is copied first, because setenv may
    // invalidate the pointer getenv gave.
    explicit Schermo(const char* valore) {
        if (const char* v = std::getenv("DISPLAY")) prima_ = v;
        valore ? ::setenv("DISPLAY", valore, 1) : ::unsetenv("DISPLAY");
    }
    ~Schermo() { prima_ ? ::setenv("DISPLAY", prima_->c_str(), 1) : ::unsetenv("DISPLAY"); }

private:
    std::optional<std::string> prima_;
};

// Xvfb, DISPLAY pointing at it, and a connection of the test's own.
struct ServerDiProva {
    // The order of the members counts: the destructor's body closes the connection, then DISPLAY
    // is restored, and the server dies last.
    Xvfb x;
    std::optional<Schermo> schermo;
    xcb_connection_t* c = nullptr;
    // Points into the connection's own setup data, so it is good only until the disconnect. Null
    // means no usable server, and the tests skip on it.
    const xcb_screen_t* s = nullptr;
    ServerDiProva() {
        if (!x.display()) return;
        schermo.emplace(x.display()->c_str());
        c = xcb_connect(x.display()->c_str(), nullptr);
        // xcb_connect gives an object even when it fails, so the error is asked for apart, and the
        // destructor disconnects in either case.
        if (!xcb_connection_has_error(c)) s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~ServerDiProva() {
        if (c) xcb_disconnect(c);
    }
};

// The 0 asks the server to create the atom when nobody has named it yet, as on a bare server.
xcb_atom_t atomo(xcb_connection_t* c, const char* nome) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(nome)), nome), nullptr),
        &std::free);
    return r->atom;
}

// Top-level windows owned (by their _NET_WM_PID) by the given processes.
std::vector<xcb_window_t> finestreDi(xcb_connection_t* c, const xcb_screen_t* s, const std::vector<std::uint32_t>& pid) {
    const xcb_atom_t proprieta = atomo(c, "_NET_WM_PID");
    std::vector<xcb_window_t> f;
    for (const std::uint32_t p : pid) {
        // The windows are never mapped and the pids are invented: only the property ties a window
        // to a process. The result keeps the order of the pids, so f[i] belongs to pid[i].
        f.push_back(xcb_generate_id(c));
        xcb_create_window(c, XCB_COPY_FROM_PARENT, f.back(), s->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, f.back(), proprieta, XCB_ATOM_CARDINAL, 32, 1, &p);
    }
    xcb_flush(c);
    return f;
}

// Replaces the whole property. With an empty list the property still exists with no items, which
// is not the same as one never set.
void pubblica(xcb_connection_t* c, xcb_window_t radice, const char* nome, const std::vector<xcb_window_t>& f) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, radice, atomo(c, nome), XCB_ATOM_WINDOW, 32,
                        static_cast<std::uint32_t>(f.size()), f.data());
    xcb_flush(c);
}

TEST(ChiudiFinestre, SenzaSchermoNonSiChiedeNiente) {
    Schermo nessuno(nullptr);
    // With no server the questions answer "unreadable" or nothing, except the desktop's processes,
    // which come back as an empty set.
    EXPECT_EQ(chiediChiusuraFinestre({1}), EsitoChiusuraFinestre::illeggibile);
    EXPECT_EQ(pidConFinestre(), std::nullopt);
    EXPECT_EQ(pidFinestraAttiva(), std::nullopt);
    EXPECT_EQ(pidDelDesktop(), std::set<int>{});
    OsservaFinestraAttiva nessunaChiamata([](int) { ADD_FAILURE(); });
}

TEST(Finestre, ElencoIlleggibileNonEVuotoEFinestraAttiva) {
    ServerDiProva server;
    if (!server.s) GTEST_SKIP() << "no Xvfb";
    xcb_connection_t* c = server.c;
    const xcb_screen_t* s = server.s;
    const auto f = finestreDi(c, s, {4242, 5151});
    // This test plays no window manager: the first two questions find no list.
    EXPECT_EQ(pidConFinestre(), std::nullopt) << "no window manager has published a list";
    EXPECT_EQ(pidFinestraAttiva(), std::nullopt);
    pubblica(c, s->root, "_NET_CLIENT_LIST", {});
    EXPECT_EQ(pidConFinestre(), std::set<int>{}) << "a published empty list is empty";
    pubblica(c, s->root, "_NET_CLIENT_LIST", f);
    EXPECT_EQ(pidConFinestre(), (std::set<int>{4242, 5151}));

    // Atomic because the test thread only spins below, so the callback has to come from another
    // one. It is declared outside the block to outlive the observer.
    std::atomic<int> attivata{0};
    {
        OsservaFinestraAttiva osserva([&](int pid) { attivata = pid; });
        pubblica(c, s->root, "_NET_ACTIVE_WINDOW", {f[1]});
        EXPECT_EQ(pidFinestraAttiva(), 5151);
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (attivata == 0 && std::chrono::steady_clock::now() < fine) std::this_thread::yield();
        EXPECT_EQ(attivata, 5151);
    }
}

// The desktop's own processes: whoever holds the compositor's, the tray's or
// the window manager's selection, the window manager's check window, and the
// panels and desktop windows; an ordinary window's process is not among them.
TEST(Finestre, IProcessiDelDesktopSonoQuelliDelleSelezioniEDeiPannelli) {
    ServerDiProva server;
    if (!server.s) GTEST_SKIP() << "no Xvfb";
    xcb_connection_t* c = server.c;
    const xcb_screen_t* s = server.s;
    EXPECT_EQ(pidDelDesktop(), std::set<int>{}) << "a bare server has none";
    // One window for each role: 4001 to 4003 hold the selections, 4004 is the check window, 4005 a
    // panel, 4006 the desktop, and 4007 the ordinary one that must be missing from the answer.
    const auto f = finestreDi(c, s, {4001, 4002, 4003, 4004, 4005, 4006, 4007});
    xcb_set_selection_owner(c, f[0], atomo(c, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, f[1], atomo(c, "_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, f[2], atomo(c, "WM_S0"), XCB_CURRENT_TIME);
    pubblica(c, s->root, "_NET_SUPPORTING_WM_CHECK", {f[3]});
    const auto tipo = [&](xcb_window_t w, std::vector<const char*> nomi) {
        std::vector<xcb_atom_t> tipi;
        for (const char* n : nomi) tipi.push_back(atomo(c, n));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atomo(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(tipi.size()), tipi.data());
    };
    tipo(f[4], {"_NET_WM_WINDOW_TYPE_DOCK"});
    // The desktop type comes second, so reading only the first type of the list would miss 4006.
    tipo(f[5], {"_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DESKTOP"});
    tipo(f[6], {"_NET_WM_WINDOW_TYPE_NORMAL"});
    // The first four windows stay out of the list: they can be found only through their selection
    // or the check property.
    pubblica(c, s->root, "_NET_CLIENT_LIST", {f[4], f[5], f[6]});
    EXPECT_EQ(pidDelDesktop(), (std::set<int>{4001, 4002, 4003, 4004, 4005, 4006}));
}

TEST(ChiudiFinestre, ChiedeDiChiudereSoloLeFinestreDeiProcessi) {
    ServerDiProva server;
    if (!server.s) GTEST_SKIP() << "no Xvfb";
    xcb_connection_t* c = server.c;
    const xcb_screen_t* s = server.s;
    const std::uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Requests to a window manager are sent to the root for whoever holds this redirect. Without
    // it the close message would not reach the test's connection.
    xcb_change_window_attributes(c, s->root, XCB_CW_EVENT_MASK, &maschera);
    const auto finestre = finestreDi(c, s, {4242, 5151});
    EXPECT_EQ(chiediChiusuraFinestre({4242}), EsitoChiusuraFinestre::nessunaFinestra) << "no client list yet";
    pubblica(c, s->root, "_NET_CLIENT_LIST", finestre);
    // Pid 7 has no window; one process with a window is enough for the request to count as made.
    EXPECT_EQ(chiediChiusuraFinestre({4242, 7}), EsitoChiusuraFinestre::chiesta);

    const xcb_atom_t chiudi = atomo(c, "_NET_CLOSE_WINDOW");
    std::vector<xcb_window_t> chiuse;
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    while (chiuse.empty() && std::chrono::steady_clock::now() < fine) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            // The top bit marks an event sent by another client: a client message is 33 and
            // arrives as 161, and 161 & 0x7f is 33 again.
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (m->type == chiudi) chiuse.push_back(m->window);
            }
            std::free(e);
        }
        // Waits at most 50 ms, so the deadline above is looked at even when no event comes.
        if (chiuse.empty()) ::poll(&p, 1, 50);
    }
    EXPECT_EQ(chiuse, std::vector<xcb_window_t>{finestre[0]});
}

// A compositing manager is whoever owns the screen's selection: the test takes
// it and gives it up, as picom does when it starts and stops.
TEST(Compositore, SegueChiPrendeELasciaLaSelezione) {
    {
        Schermo nessuno(nullptr);
        EXPECT_EQ(compositoreAttivoX(), std::nullopt);
        OsservaCompositore nessunaChiamata([](bool) { ADD_FAILURE(); });
    }
    ServerDiProva server;
    if (!server.s) GTEST_SKIP() << "no Xvfb";
    xcb_connection_t* c = server.c;
    EXPECT_EQ(compositoreAttivoX(), false);
    std::atomic<int> chiamate{0};
    // Starts true, so that false after the first call can only come from the callback.
    std::atomic<bool> ultimo{true};
    OsservaCompositore osserva([&](bool attivo) {
        // The state is stored before the count goes up: whoever sees the new count also sees its
        // state.
        ultimo = attivo;
        ++chiamate;
    });
    // Returns the count really reached, so a timeout shows as too few calls and an extra call
    // already made as too many.
    const auto aspetta = [&](int quante) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (chiamate < quante && std::chrono::steady_clock::now() < fine)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return chiamate.load();
    };
    EXPECT_EQ(aspetta(1), 1);
    EXPECT_FALSE(ultimo) << "the state at start is told";
    const xcb_window_t proprietario = finestreDi(c, server.s, {1}).front();
    xcb_set_selection_owner(c, proprietario, atomo(c, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_EQ(aspetta(2), 2);
    EXPECT_TRUE(ultimo);
    EXPECT_EQ(compositoreAttivoX(), true);
    // A manager that dies loses its selection with its window.
    xcb_destroy_window(c, proprietario);
    xcb_flush(c);
    EXPECT_EQ(aspetta(3), 3);
    EXPECT_FALSE(ultimo);
}

}  // namespace
}  // namespace velto
