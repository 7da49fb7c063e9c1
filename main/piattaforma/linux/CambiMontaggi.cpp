/*
 * Waits for the mount table to change, with a way to end the wait from another thread. One poll
 * watches both the kernel's mount table and an eventfd: a change makes attendi return true, a
 * wake-up or a failed poll makes it return false.
 */
#include "piattaforma/CambiMontaggi.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

class CambiMountinfo final : public CambiMontaggi {
public:
    CambiMountinfo(Descrittore tabella, Descrittore sveglia) : tabella_(std::move(tabella)), sveglia_(std::move(sveglia)) {}

    bool attendi() override {
        for (;;) {
            struct pollfd p[2] = {{tabella_.get(), POLLPRI, 0}, {sveglia_.get(), POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            // The wake-up is looked at first, so it wins when a mount changes at the same moment.
            // Reading sets the eventfd's counter back to zero.
            if (p[1].revents & POLLIN) {
                std::uint64_t n = 0;
                [[maybe_unused]] const auto letti = ::read(sveglia_.get(), &n, sizeof n);
                return false;
            }
            if (p[0].revents & (POLLPRI | POLLERR)) {
                // The mark clears when the table is read again from its start.
                char buffer[4096];
                ::lseek(tabella_.get(), 0, SEEK_SET);
                while (::read(tabella_.get(), buffer, sizeof buffer) > 0) {}
                return true;
            }
        }
    }

    // The counter keeps its value until it is read, so a wake-up sent before attendi begins to
    // wait still ends that wait.
    void sveglia() override {
        const std::uint64_t uno = 1;
        [[maybe_unused]] const auto scritti = ::write(sveglia_.get(), &uno, sizeof uno);
    }

private:
    Descrittore tabella_;
    Descrittore sveglia_;
};

}  // namespace

std::unique_ptr<CambiMontaggi> osservaMontaggi() {
    Descrittore tabella(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    Descrittore sveglia(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    // Without both descriptors there is either nothing to watch or no way to stop, so the caller
    // gets null.
    if (!tabella.valido() || !sveglia.valido()) return nullptr;
    char buffer[4096];
    while (::read(tabella.get(), buffer, sizeof buffer) > 0) {}
    return std::make_unique<CambiMountinfo>(std::move(tabella), std::move(sveglia));
}

}  // namespace velto
