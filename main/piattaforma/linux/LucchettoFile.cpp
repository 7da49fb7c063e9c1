#include "piattaforma/LucchettoFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace velto {

namespace {

Descrittore apri(const std::filesystem::path& file) {
    Descrittore fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (!fd.valido() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descrittore();
    return fd;
}

bool prendi(int fd) {
    int esito;
    while ((esito = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return esito == 0;
}

}  // namespace

Descrittore aspettaLucchettoEntro(const std::filesystem::path& file, std::chrono::milliseconds limite, bool* scaduto) {
    if (scaduto) *scaduto = false;
    auto fd = std::make_shared<Descrittore>(apri(file));
    if (!fd->valido()) return Descrittore();
    if (::flock(fd->get(), LOCK_EX | LOCK_NB) == 0) return std::move(*fd);
    // The wait blocks in the kernel (which lists the waiter) on a thread of
    // its own; one still waiting at the limit is left with its own
    // descriptor, and a lock it takes later goes with the process.
    auto promessa = std::make_shared<std::promise<bool>>();
    auto preso = promessa->get_future();
    try {
        std::thread([fd, promessa] { promessa->set_value(prendi(fd->get())); }).detach();
    } catch (const std::system_error&) {
        if (scaduto) *scaduto = true;
        return Descrittore();
    }
    if (preso.wait_for(limite) != std::future_status::ready) {
        if (scaduto) *scaduto = true;
        return Descrittore();
    }
    if (!preso.get()) return Descrittore();
    // The lock belongs to the open file: a duplicate holds it as well, and
    // the waiting thread's copy goes when the thread's last reference does.
    return Descrittore(::fcntl(fd->get(), F_DUPFD_CLOEXEC, 0));
}

}  // namespace velto
