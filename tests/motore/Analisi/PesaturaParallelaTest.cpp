#include "motore/Analisi/PesaturaParallela.h"

#include <gtest/gtest.h>

#include "CatenaProfonda.h"
#include "motore/Analisi/NodoMappa.h"
#include "motore/Sistema/Comandi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::Catena;
using prova::CartellaTemporanea;
using prova::scriviFile;

std::int64_t du(const fs::path& p) { return std::stoll(eseguiComando("/usr/bin/du", {"-sxPB1", "--", p.string()})); }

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
