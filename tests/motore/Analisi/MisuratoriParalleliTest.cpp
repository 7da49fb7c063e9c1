/*
 * Checks the code that sizes what a cleanup could free: the figure in Homebrew's text, the Intel
 * slices of universal binaries, language folders inside apps, the Library and named groups of
 * paths. The two parallel measurers follow one order: avvia() hands over the paths, attendi()
 * waits, and the results are read after that. The trees are written into temporary folders, and
 * their sizes are mostly checked as lower bounds, since folders and whole blocks add to the bytes
 * written.
 */
#include "motore/Analisi/MisuratoriParalleli.h"

#include <gtest/gtest.h>


#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(MisuratoriParalleli, cifraDiHomebrew) {
    // Units are powers of 1024 and the fraction is cut, not rounded: 1.2 times 1073741824 is
    // 1288490188.8.
    EXPECT_EQ(byteDaPuliziaBrew("==> This operation would free approximately 1.2GB of disk space."), 1288490188);
    EXPECT_EQ(byteDaPuliziaBrew("free approximately 1023.9990234375KB"), 1048575);
    EXPECT_EQ(byteDaPuliziaBrew("free approximately 1MB"), 1048576);
    // A malformed number after the phrase gives 0, while a text without the phrase gives no value
    // at all.
    EXPECT_EQ(byteDaPuliziaBrew("free approximately 1.2.3MB"), 0);
    EXPECT_FALSE(byteDaPuliziaBrew("Nothing to clean"));
    EXPECT_FALSE(byteDaPuliziaBrew(""));
}

TEST(MisuratoriParalleli, codiceIntelNeiBinariUniversali) {
    const std::string arm(5000, 'a'), intel(7000, 'i');
    const auto universale = machOUniversale({{cpuArm64, arm}, {cpuX86_64, intel}});
    // The first 264 bytes hold the table of slices but not their 12000 bytes of content, so the
    // answer comes from the sizes written in the table.
    EXPECT_EQ(byteIntelNellaTesta(universale.substr(0, 264)), 7000);
    EXPECT_EQ(byteIntelNellaTesta(machOUniversale({{cpuArm64, arm}}).substr(0, 264)), 0);
    // A thin file has no table of slices, so it counts 0 even though its code is Intel.
    EXPECT_EQ(byteIntelNellaTesta(machOSottile(cpuX86_64, std::nullopt).substr(0, 264)), 0);
    EXPECT_EQ(byteIntelNellaTesta(machOUniversale({{0x7, intel}}).substr(0, 264)), 7000);   // 32-bit Intel
    // More entries than 264 bytes hold: only the whole ones count (12 of 20 bytes, 8 of 32).
    for (bool a64 : {false, true}) {
        std::vector<std::pair<std::uint32_t, std::string>> pezzi(15, {cpuX86_64, std::string(10, 'x')});
        // After the 8-byte header, 12 entries of 20 bytes end at 248 and a 13th would end at 268;
        // 8 entries of 32 bytes end at exactly 264. With 10 bytes a slice that makes 120 and 80.
        EXPECT_EQ(byteIntelNellaTesta(machOUniversale(pezzi, a64).substr(0, 264)), a64 ? 80 : 120);
    }
}

TEST(MisuratoriParalleli, lingueEIntelDentroLeApp) {
    CartellaTemporanea t;
    const fs::path app = t / "Editor.app/Contents";
    for (const char* l : {"en", "Base", "it", "en_GB", "fr", "zh_CN"}) scriviFile(app / "Resources" / (std::string(l) + ".lproj/x"), std::string(4096, 'l'));
    scriviFile(app / "Resources/fr.lproj/dentro/y", std::string(4096, 'l'));
    scriviFile(app / "MacOS/editor", machOUniversale({{cpuArm64, std::string(5000, 'a')}, {cpuX86_64, std::string(6000, 'b')}}));
    scriviFile(app / "MacOS/non-eseguibile", machOUniversale({{cpuX86_64, std::string(6000, 'b')}}));
    // Only this file gets the execute bit: were non-eseguibile counted too, the Intel sum would be
    // 12000 instead of 6000.
    fs::permissions(app / "MacOS/editor", fs::perms::owner_exec, fs::perm_options::add);
    std::int64_t lingue = 0, intel = 0;
    guardaDentroLeApp({t.percorso().string(), (t / "manca").string()}, lingueTenute({"it"}), lingue, intel);
    EXPECT_EQ(intel, 6000);
    // Three files are in languages not kept: two under fr.lproj, one of them in a subfolder, and
    // one under zh_CN.lproj.
    EXPECT_GE(lingue, 3 * 4096);
    std::int64_t soloIt = 0, nessuno = 0;
    guardaDentroLeApp({t.percorso().string()}, lingueTenute({"it", "fr", "zh-CN"}), soloIt, nessuno);
    // en, Base and en_GB are not in the list passed here, so a sum of 0 shows they are kept
    // anyway, and that zh-CN matches the folder zh_CN.
    EXPECT_EQ(soloIt, 0);
    EXPECT_TRUE(lingueTenute({"zh-Hans-CN"}).contains("zh_hans_cn"));
    EXPECT_TRUE(lingueTenute({"zh-Hans-CN"}).contains("zh"));
}

TEST(MisuratoriParalleli, libreriaConSupportoDiviso) {
    LuoghiDiProva luoghi;
    const fs::path lib = luoghi.casa() / "Library";
    scriviFile(lib / "Application Support/sciolto", std::string(8192, 's'));
    scriviFile(lib / "Application Support/App/dati", std::string(16384, 'a'));
    scriviFile(lib / "Containers/com.x/dati", std::string(4096, 'c'));
    scriviFile(lib / "Preferences/p.plist", std::string(4096, 'p'));
    auto w = std::make_shared<LibreriaInParallelo>();
    w->avvia(lib.string(), {(lib / "Containers").string()}, {});
    w->attendi();
    EXPECT_GE(w->totale(), 8192 + 16384 + 4096 + 4096);
    ASSERT_EQ(w->contenitori().size(), 1u);
    EXPECT_EQ(w->contenitori()[0].first, (lib / "Containers/com.x").string());
    EXPECT_EQ(w->parte(), 1);

    auto vuoto = std::make_shared<MisureInParallelo>();
    vuoto->avvia({});
    // With no groups there is nothing to wait for, so even a timeout of zero reports the work as
    // done.
    EXPECT_TRUE(vuoto->attendi(std::chrono::seconds(0)));
    EXPECT_TRUE(vuoto->inOrdine().empty());
}

TEST(MisuratoriParalleli, gruppiELibrerieMedia) {
    CartellaTemporanea t;
    scriviFile(t / "a/x", std::string(4096, 'x'));
    scriviFile(t / "Foto.photoslibrary/originals/0/img", std::string(8192, 'f'));
    scriviFile(t / "Foto.photoslibrary/database.db", std::string(4096, 'd'));
    EXPECT_GE(pesaLibreria((t / "Foto.photoslibrary").string()), 8192 + 4096);
    auto m = std::make_shared<MisureInParallelo>();
    scriviFile(t / "b/resta", std::string(4096, 'r'));
    scriviFile(t / "b/sotto/fuori/grande", std::string(64 * 1024, 'g'));   // measured by a row of its own
    // Results come back in the order given here, whichever group ends first. The "libreria:"
    // prefix is not part of the path, and a missing path adds nothing to its group.
    m->avvia({{"Uno", {(t / "a").string()}, {}},
              {"Due", {"libreria:" + (t / "Foto.photoslibrary").string(), "/manca"}, {}},
              {"Tre", {(t / "b").string()}, {(t / "b/sotto/fuori").string()}}});
    m->attendi();
    const auto misure = m->inOrdine();
    ASSERT_EQ(misure.size(), 3u);
    EXPECT_EQ(misure[0].first, "Uno");
    EXPECT_EQ(misure[1].first, "Due");
    EXPECT_EQ(misure[2].first, "Tre");
    EXPECT_GE(misure[0].second, 4096);
    EXPECT_GE(misure[1].second, 8192 + 4096);
    EXPECT_GE(misure[2].second, 4096);
    // The excluded file alone is 65536 bytes, so a sum below that shows the exclusion holds two
    // levels down.
    EXPECT_LT(misure[2].second, 64 * 1024);
    EXPECT_EQ(pesaAllocato((t / "manca").string()), 0);
}

}  // namespace
}  // namespace velto::prova
