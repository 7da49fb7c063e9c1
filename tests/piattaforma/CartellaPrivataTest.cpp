// The start-up sweep of scratch folders, with another copy of the app at work
// on the same cache folder.
#include "piattaforma/CartellaPrivata.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto {
namespace {
namespace fs = std::filesystem;

TEST(CartellaPrivata, LaSpazzaturaPrendeSoloCioCheNessunoTiene) {
    prova::LuoghiDiProva luoghi;
    const fs::path cache = luoghi.luoghi().cacheApp();

    // A copy that crashed: its folder stays behind, its lock went with it.
    int pipa[2];
    ASSERT_EQ(pipe(pipa), 0);
    EXPECT_EQ(prova::inFiglio([&] {
        auto c = CartellaPrivata::crea("copia-db-");
        if (!c) return 1;
        prova::scriviFile(c->percorso() / "chat.db", "x");
        const std::string p = c->percorso().string();
        if (write(pipa[1], p.data(), p.size()) != static_cast<ssize_t>(p.size())) return 2;
        _exit(0);   // no destructor runs, as in a crash
    }), 0);
    close(pipa[1]);
    char letto[4096] = {};
    ASSERT_GT(read(pipa[0], letto, sizeof letto - 1), 0);
    close(pipa[0]);
    const fs::path rimasta(letto);
    ASSERT_TRUE(fs::exists(rimasta / "chat.db"));

    // A live copy's folder, and one left by a run that knew no locks.
    auto viva = CartellaPrivata::crea("copia-db-");
    ASSERT_TRUE(viva);
    prova::scriviFile(viva->percorso() / "chat.db", "in uso");
    fs::create_directories(cache / "copia-db-vecchi/x");
    // Not the prefix's own shape: never ours to take.
    fs::create_directories(cache / "copia-db-non-mia");
    fs::create_directory_symlink(viva->percorso(), cache / "copia-db-legame");

    spazzaCartellePrivate("copia-db-");
    EXPECT_FALSE(fs::exists(rimasta)) << "the dead copy's folder goes";
    EXPECT_FALSE(fs::exists(cache / "copia-db-vecchi"));
    EXPECT_TRUE(fs::exists(viva->percorso() / "chat.db")) << "a live copy's folder stays";
    EXPECT_TRUE(fs::exists(cache / "copia-db-non-mia"));
    EXPECT_TRUE(fs::is_symlink(cache / "copia-db-legame"));

    const fs::path percorso = viva->percorso();
    viva.reset();
    EXPECT_FALSE(fs::exists(percorso)) << "its owner removes it when done";
}

}  // namespace
}  // namespace velto
