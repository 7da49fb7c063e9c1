#pragma once
// The owner of one open file descriptor (a file, a folder, a socket, a process
// handle): it closes it when it goes, and moves but never copies, so a
// descriptor is closed exactly once.
#include <utility>

namespace velto {

class Descrittore {
public:
    Descrittore() = default;
    explicit Descrittore(int fd) : fd_(fd) {}
    ~Descrittore() { chiudi(); }
    Descrittore(Descrittore&& altro) noexcept : fd_(std::exchange(altro.fd_, -1)) {}
    Descrittore& operator=(Descrittore&& altro) noexcept {
        if (this != &altro) {
            chiudi();
            fd_ = std::exchange(altro.fd_, -1);
        }
        return *this;
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;

    int get() const { return fd_; }
    bool valido() const { return fd_ >= 0; }
    // Hands the descriptor to the caller, who closes it from then on.
    int rilascia() { return std::exchange(fd_, -1); }
    void chiudi();

private:
    int fd_ = -1;
};

}  // namespace velto
