/*
 * Calls a function whenever the mount table changes, from a thread of its own. The thread sleeps
 * in poll() on two descriptors: the kernel's table and a pipe that serves to stop it. The
 * destructor writes to the pipe and joins the thread, which uses the state through a bare pointer
 * and so must end before the state is freed.
 */
#include "piattaforma/OsservaMontaggi.h"

#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "piattaforma/Descrittore.h"

namespace velto {

struct OsservaMontaggi::Stato {
    Descrittore tabella{::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)};
    Descrittore svegliaLeggi, svegliaScrivi;
    std::thread filo;
};

OsservaMontaggi::OsservaMontaggi(std::function<void()> cambiati) : stato_(std::make_unique<Stato>()) {
    int sveglia[2];
    // Without the table or the pipe no thread starts, and the destructor then finds nothing to
    // join.
    if (!stato_->tabella.valido() || ::pipe2(sveglia, O_CLOEXEC) != 0) return;
    stato_->svegliaLeggi = Descrittore(sveglia[0]);
    stato_->svegliaScrivi = Descrittore(sveglia[1]);
    // With no thread to be had, mounts are not watched: never an exception for the caller.
    try {
        stato_->filo = std::thread([s = stato_.get(), cambiati = std::move(cambiati)] {
            // The table reads as changed (POLLPRI) until it is read again from the start.
            const auto rileggi = [s] {
                char buffer[4096];
                ::lseek(s->tabella.get(), 0, SEEK_SET);
                while (::read(s->tabella.get(), buffer, sizeof buffer) > 0) {
                }
            };
            rileggi();
            pollfd attese[2] = {{s->tabella.get(), POLLPRI, 0}, {s->svegliaLeggi.get(), POLLIN, 0}};
            for (;;) {
                const int n = ::poll(attese, 2, -1);
                if (n < 0 && errno == EINTR) continue;
                // The pipe is looked at before the table, so a stop request that arrives together
                // with a change ends the thread without another call.
                if (n < 0 || attese[1].revents) return;
                if (attese[0].revents & (POLLPRI | POLLERR)) {
                    rileggi();
                    // Runs on the watching thread, which the destructor joins: the callback must
                    // not destroy this object, and a slow one delays the destructor.
                    if (cambiati) cambiati();
                }
            }
        });
    } catch (const std::system_error&) {
        return;
    }
}

OsservaMontaggi::~OsservaMontaggi() {
    if (!stato_->filo.joinable()) return;
    const char c = 1;
    [[maybe_unused]] const auto scritti = ::write(stato_->svegliaScrivi.get(), &c, 1);
    stato_->filo.join();
}

}  // namespace velto
