#include "piattaforma/OsservaMontaggi.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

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
        {
            OsservaMontaggi o([&] { ++cambi; });
            if (::mount("tmpfs", cartella.percorso().c_str(), "tmpfs", 0, nullptr) != 0) ::_exit(77);
            const bool montato = prova::aspettaChe([&] { return cambi.load() >= 1; }, 30s);
            ::umount(cartella.percorso().c_str());
            const bool smontato = prova::aspettaChe([&] { return cambi.load() >= 2; }, 30s);
            if (!montato || !smontato) ::_exit(1);
        }
        const int dopo = cambi.load();
        ::mount("tmpfs", cartella.percorso().c_str(), "tmpfs", 0, nullptr);
        // The watcher has ended: a call now would be a fault, and a call that
        // does not come is seen only over a window of time.
        ::usleep(200000);
        ::umount(cartella.percorso().c_str());
        ::_exit(cambi.load() == dopo ? 0 : 2);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    if (WEXITSTATUS(stato) == 77) GTEST_SKIP() << "nessun montaggio possibile qui (serve root e unshare)";
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "1: a change was not seen; 2: a call came after the watcher ended";
}

}  // namespace
}  // namespace velto
