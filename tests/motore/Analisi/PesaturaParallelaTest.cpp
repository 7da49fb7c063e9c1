#include "motore/Analisi/PesaturaParallela.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/NodoMappa.h"
#include "motore/Sistema/Comandi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

std::int64_t du(const fs::path& p) { return std::stoll(eseguiComando("/usr/bin/du", {"-sxPB1", "--", p.string()})); }

// A chain of `livelli` folders named "d" under `radice`, made and undone one
// level at a time so no path ever passes the system's length limit.
class Catena {
public:
    Catena(const fs::path& radice, int livelli) : radice_(radice) {
        fs::create_directories(radice);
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
    fs::path radice_;
};

TEST(PesaturaParallela, ComeDuSuAlberiVeriEUnoAssente) {
    const std::vector<std::string> percorsi{"/usr/share", "/usr/include", "/usr/bin/env", "/non/esiste"};
    const auto pesi = pesaAlberiInParallelo(percorsi);
    ASSERT_EQ(pesi.size(), percorsi.size());
    for (std::size_t i = 0; i + 1 < percorsi.size(); ++i) {
        if (!fs::exists(percorsi[i])) continue;
        ASSERT_TRUE(pesi[i].byte) << percorsi[i];
        EXPECT_EQ(*pesi[i].byte, du(percorsi[i])) << percorsi[i];
    }
    EXPECT_TRUE(pesi[0].cartella);
    EXPECT_FALSE(pesi[2].cartella);
    EXPECT_FALSE(pesi[3].byte);
}

// Hard links count once inside each tree, links are not followed, and a chain
// of folders far deeper than a path may be long is read to its bottom, without
// recursion and with a few descriptors. (50,000 levels are measured in the
// benchmarks: removing such a chain takes the kernel minutes.)
TEST(PesaturaParallela, CollegamentiECatenaProfonda) {
    CartellaTemporanea t;
    scriviFile(t / "a/grande.bin", std::string(1 << 20, 'x'));
    fs::create_directories(t / "a/sotto");
    fs::create_hard_link(t / "a/grande.bin", t / "a/sotto/altro-nome.bin");
    scriviFile(t / "b/x", "x");
    fs::create_hard_link(t / "a/grande.bin", t / "b/stesso.bin");
    fs::create_directory_symlink(t / "a", t / "b/verso-a");
    fs::create_symlink(t / "b/se", t / "b/se");
    const Catena catena(t / "profonda", 3000);

    const std::vector<std::string> percorsi{(t / "a").string(), (t / "b").string(), (t / "profonda").string()};
    const auto pesi = pesaAlberiInParallelo(percorsi);
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        ASSERT_TRUE(pesi[i].byte) << percorsi[i];
        EXPECT_EQ(*pesi[i].byte, du(percorsi[i])) << percorsi[i];
        EXPECT_TRUE(pesi[i].cartella);
    }
    EXPECT_GT(*pesi[2].byte, 3000LL * 512 + (1 << 20));

    // The disk map of the folder gives the same sizes, largest first.
    const auto nodi = misuraNodiMappa(t.percorso().string());
    ASSERT_EQ(nodi.size(), 3u);
    for (const auto& n : nodi) EXPECT_EQ(n.byte, du(n.percorso)) << n.percorso;
}

}  // namespace
}  // namespace velto
