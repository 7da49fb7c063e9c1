#pragma once
// A tmpfs mounted on a folder for the life of the object: another file system
// inside a fixture (the tests run as root).
#include <sys/mount.h>

#include <filesystem>

namespace velto::prova {

// `montato` says whether it worked.
class MontaggioDiProva {
public:
    explicit MontaggioDiProva(const std::filesystem::path& dove) : dove_(dove) {
        std::filesystem::create_directories(dove_);
        montato_ = mount("velto-prova", dove_.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~MontaggioDiProva() {
        if (montato_) umount2(dove_.c_str(), MNT_DETACH);
    }
    bool montato() const { return montato_; }

private:
    std::filesystem::path dove_;
    bool montato_ = false;
};

}  // namespace velto::prova
