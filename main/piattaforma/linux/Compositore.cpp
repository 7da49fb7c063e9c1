/*
 * Tells whether a compositing manager runs, by asking the X server who owns the selection
 * _NET_WM_CM_S<n> of the screen in $DISPLAY. One path asks once on a connection of its own; the
 * other keeps a connection and a thread that repeats the question and calls back when the answer
 * changes. A pipe stops that thread: the destructor writes a byte, which wakes its wait, and then
 * joins it.
 */
#include "piattaforma/Compositore.h"

#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "ConnessioneX.h"
#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

// A manager that starts announces itself only through extensions Velto does not
// link; a look every so often is one round trip and catches both directions.
constexpr int intervalloSguardoMs = 1000;

// A dot counts only after the last colon: ":0.2" gives 2, while "a.b:0" gives 0 because its dot
// belongs to the host. Text that is no number, or a negative one, falls back to 0.
int numeroSchermo() {
    int n = 0;
    const char* schermo = std::getenv("DISPLAY");
    if (!schermo) return 0;
    const std::string d(schermo);
    const auto punto = d.rfind('.');
    const auto duePunti = d.rfind(':');
    if (punto != std::string::npos && duePunti != std::string::npos && punto > duePunti) {
        try {
            n = std::stoi(d.substr(punto + 1));
        } catch (...) {
            n = 0;
        }
    }
    return n < 0 ? 0 : n;
}

xcb_atom_t selezioneCompositore(const ConnessioneX& x) {
    return x.atomo(("_NET_WM_CM_S" + std::to_string(numeroSchermo())).c_str());
}

// No value means that the answer is unknown (no atom or no reply), which callers keep apart from
// false, an unowned selection.
std::optional<bool> haProprietario(const ConnessioneX& x, xcb_atom_t selezione) {
    if (selezione == XCB_ATOM_NONE) return std::nullopt;
    const auto cookie = xcb_get_selection_owner(x.c(), selezione);
    xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(x.c(), cookie, nullptr);
    if (!r) return std::nullopt;
    const bool c = r->owner != XCB_NONE;
    std::free(r);
    return c;
}

}  // namespace

std::optional<bool> compositoreAttivoX() {
    const ConnessioneX x;
    if (!x.valida()) return std::nullopt;
    return haProprietario(x, selezioneCompositore(x));
}

// The thread reaches `x` and `svegliaLeggi` through a raw pointer to this state, so it has to be
// joined before the state goes.
struct OsservaCompositore::Stato {
    ConnessioneX x;
    Descrittore svegliaLeggi, svegliaScrivi;
    std::thread filo;
};

// Each early return leaves `filo` without a thread, which the destructor reads as nothing to stop.
// `cambiato` is called on the watching thread, not on the caller's.
OsservaCompositore::OsservaCompositore(std::function<void(bool)> cambiato) : stato_(std::make_unique<Stato>()) {
    int sveglia[2];
    if (!stato_->x.valida() || ::pipe2(sveglia, O_CLOEXEC) != 0) return;
    stato_->svegliaLeggi = Descrittore(sveglia[0]);
    stato_->svegliaScrivi = Descrittore(sveglia[1]);
    const xcb_atom_t selezione = selezioneCompositore(stato_->x);
    if (selezione == XCB_ATOM_NONE) return;
    // With no thread to be had, nothing is watched: never an exception for the caller.
    try {
        stato_->filo = std::thread([s = stato_.get(), selezione, cambiato = std::move(cambiato)] {
            pollfd attesa{s->svegliaLeggi.get(), POLLIN, 0};
            std::optional<bool> ultimo;
            for (;;) {
                const auto ora = haProprietario(s->x, selezione);
                // A lost server ends the watch for good, without a last call to `cambiato`.
                if (!ora || xcb_connection_has_error(s->x.c())) return;
                // `ultimo` starts without a value, so the first answer is reported too, be it true
                // or false.
                if (ora != ultimo && cambiato) cambiato(*ora);
                ultimo = ora;
                // The wait is both timer and stop signal: 0 means the interval has passed and the
                // loop asks again, a positive result means the destructor has written.
                const int n = ::poll(&attesa, 1, intervalloSguardoMs);
                if (n < 0 && errno == EINTR) continue;
                if (n != 0) return;
            }
        });
    } catch (const std::system_error&) {
        return;
    }
}

OsservaCompositore::~OsservaCompositore() {
    if (!stato_->filo.joinable()) return;
    const char c = 1;
    [[maybe_unused]] const auto scritti = ::write(stato_->svegliaScrivi.get(), &c, 1);
    stato_->filo.join();
}

}  // namespace velto
