#include "piattaforma/OsservaMontaggi.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

// In a mount namespace of its own, so nothing outside the child sees the mounts.
TEST(OsservaMontaggi, MontaggioESmontaggioSiVedono) {
    prova::CartellaTemporanea cartella;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        std::atomic<int> cambi{0};
        // The call holds a token: once the watcher has gone, nothing may still
        // hold it, so no call can come after, with no time to wait for.
        const auto gettone = std::make_shared<int>(0);
        {
            OsservaMontaggi o([&cambi, gettone] { ++cambi; });
            if (::mount("tmpfs", cartella.percorso().c_str(), "tmpfs", 0, nullptr) != 0) ::_exit(77);
            const bool montato = prova::aspettaChe([&] { return cambi.load() >= 1; }, 30s);
            ::umount(cartella.percorso().c_str());
            const bool smontato = prova::aspettaChe([&] { return cambi.load() >= 2; }, 30s);
            if (!montato || !smontato) ::_exit(1);
        }
        ::_exit(gettone.use_count() == 1 ? 0 : 2);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    if (WEXITSTATUS(stato) == 77) GTEST_SKIP() << "nessun montaggio possibile qui (serve root e unshare)";
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "1: a change was not seen; 2: the watcher still held its call after it ended";
}

}  // namespace
}  // namespace velto
