#pragma once
// Told when a file system is mounted or unmounted: the kernel marks the mount
// table changed, and a thread of its own waits for that mark.
#include <functional>
#include <memory>

namespace velto {

class OsservaMontaggi {
public:
    // `cambiati` runs on the watcher's thread after every change of the table.
    explicit OsservaMontaggi(std::function<void()> cambiati);
    ~OsservaMontaggi();   // stops the thread; no call comes after
    OsservaMontaggi(const OsservaMontaggi&) = delete;
    OsservaMontaggi& operator=(const OsservaMontaggi&) = delete;

private:
    struct Stato;
    std::unique_ptr<Stato> stato_;
};

}  // namespace velto
