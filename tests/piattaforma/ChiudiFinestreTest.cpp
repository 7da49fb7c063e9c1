// The polite close against a real X server: the test plays the window
// manager (it publishes the client list and takes the root's redirect) and
// sees which windows the request names.
#include "piattaforma/ChiudiFinestre.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace velto {
namespace {

// Xvfb on a display it picks itself; nothing when Xvfb is missing.
class Xvfb {
public:
    Xvfb() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) return;
        int tubo[2];
        if (::pipe(tubo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(tubo[0]);
            const std::string fd = std::to_string(tubo[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(tubo[1]);
        std::string numero;
        pollfd p{tubo[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
        ::close(tubo[0]);
        if (!numero.empty()) display_ = ":" + numero;
    }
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
    explicit Schermo(const char* valore) {
        if (const char* v = std::getenv("DISPLAY")) prima_ = v;
        valore ? ::setenv("DISPLAY", valore, 1) : ::unsetenv("DISPLAY");
    }
    ~Schermo() { prima_ ? ::setenv("DISPLAY", prima_->c_str(), 1) : ::unsetenv("DISPLAY"); }

private:
    std::optional<std::string> prima_;
};

xcb_atom_t atomo(xcb_connection_t* c, const char* nome) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(nome)), nome), nullptr),
        &std::free);
    return r->atom;
}

TEST(ChiudiFinestre, SenzaSchermoNonSiChiedeNiente) {
    Schermo nessuno(nullptr);
    EXPECT_EQ(chiediChiusuraFinestre({1}), EsitoChiusuraFinestre::illeggibile);
}

TEST(ChiudiFinestre, ChiedeDiChiudereSoloLeFinestreDeiProcessi) {
    Xvfb x;
    if (!x.display()) GTEST_SKIP() << "no Xvfb";
    Schermo schermo(x.display()->c_str());
    xcb_connection_t* c = xcb_connect(x.display()->c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(c, s->root, XCB_CW_EVENT_MASK, &maschera);
    const xcb_atom_t pid = atomo(c, "_NET_WM_PID");
    xcb_window_t finestre[2];
    const std::uint32_t processi[2] = {4242, 5151};
    for (int i = 0; i < 2; ++i) {
        finestre[i] = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, finestre[i], s->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, finestre[i], pid, XCB_ATOM_CARDINAL, 32, 1, &processi[i]);
    }
    EXPECT_EQ(chiediChiusuraFinestre({4242}), EsitoChiusuraFinestre::nessunaFinestra) << "no client list yet";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s->root, atomo(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, 2,
                        finestre);
    xcb_flush(c);
    EXPECT_EQ(chiediChiusuraFinestre({4242, 7}), EsitoChiusuraFinestre::chiesta);

    const xcb_atom_t chiudi = atomo(c, "_NET_CLOSE_WINDOW");
    std::vector<xcb_window_t> chiuse;
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    while (chiuse.empty() && std::chrono::steady_clock::now() < fine) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (m->type == chiudi) chiuse.push_back(m->window);
            }
            std::free(e);
        }
        if (chiuse.empty()) ::poll(&p, 1, 50);
    }
    EXPECT_EQ(chiuse, std::vector<xcb_window_t>{finestre[0]});
    xcb_disconnect(c);
}

}  // namespace
}  // namespace velto
