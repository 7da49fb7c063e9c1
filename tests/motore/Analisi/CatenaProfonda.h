#pragma once
// A chain of folders far deeper than a path may be long, for the walks that
// must read it without recursion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velto::prova {

// A chain of `livelli` folders named "d" under `radice`, made and undone one
// level at a time so no path ever passes the system's length limit.
class Catena {
public:
    Catena(const std::filesystem::path& radice, int livelli) : radice_(radice) {
        std::filesystem::create_directories(radice);
        int fd = ::open(radice.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < livelli && fd >= 0; ++i) {
            ::mkdirat(fd, "d", 0755);
            const int sotto = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = sotto;
        }
        if (fd >= 0) {
            const int f = ::openat(fd, "fondo.bin", O_WRONLY | O_CREAT, 0644);
            const std::string dati(1 << 20, 'f');
            EXPECT_EQ(::write(f, dati.data(), dati.size()), static_cast<ssize_t>(dati.size()));
            ::close(f);
            ::close(fd);
        }
    }
    ~Catena() {
        // Down to the bottom, then up through "..", removing the level left behind.
        int fd = ::open(radice_.c_str(), O_RDONLY | O_DIRECTORY);
        int livelli = 0;
        for (int sotto; fd >= 0 && (sotto = ::openat(fd, "d", O_RDONLY | O_DIRECTORY)) >= 0; ++livelli) {
            ::close(fd);
            fd = sotto;
        }
        ::unlinkat(fd, "fondo.bin", 0);
        for (; livelli > 0 && fd >= 0; --livelli) {
            const int sopra = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = sopra;
            ::unlinkat(fd, "d", AT_REMOVEDIR);
        }
        if (fd >= 0) ::close(fd);
    }

private:
    std::filesystem::path radice_;
};

}  // namespace velto::prova
