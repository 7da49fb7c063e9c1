// The Trash trial runs end to end on fixture homes: its verdict lines, and an
// installed app that makes the "still installed" verdict mean something.
#include <gtest/gtest.h>

#include <regex>

#include "GiroProve.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

fs::path cacheVelto(GiroProve& g) { return g.luoghi.casa() / ".cache/velto"; }

TEST(ProveCestino, CestinoSoloPerLeAppDavveroAndate) {
    // With the app installed and a large cache of its own, only the "still
    // installed" rule can keep the offer away.
    for (const bool spotify : {false, true}) {
        GiroProve g;
        if (spotify) {
            scriviFile(g.luoghi.radice() / "Applications/Spotify.app/Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                       "<key>CFBundleIdentifier</key><string>com.spotify.client</string></dict></plist>");
            scriviFile(g.luoghi.casa() / "Library/Caches/com.spotify.client/dati", std::string(3000000, 'x'));
        }
        const auto file = g.uscite / "cestino.txt";
        ASSERT_EQ(g.esegui({"--prova-cestino", file.string()}).stato, 0);
        const std::string testo = leggiFile(file);
        EXPECT_TRUE(std::regex_match(testo, std::regex("OK: ProvaCestino ha 1 resti, 2 MB: compare la pillola\n"
                                                       "OK: ProvaPiccola \\(10 KB\\) non disturba\n"
                                                       "OK: le app di Apple non si toccano\n"
                                                       "OK: un'app ancora installata non fa pillola")))
            << spotify << "\n" << testo;
        EXPECT_FALSE(fs::exists(g.luoghi.casa() / "Library/Caches/it.velto.prova-cestino"));
        EXPECT_FALSE(fs::exists(g.luoghi.casa() / "Library/Caches/it.velto.prova-piccola"));
        EXPECT_EQ(avanziInCache(cacheVelto(g)), std::vector<fs::path>{});
    }
}

}  // namespace
}  // namespace velto::prova
