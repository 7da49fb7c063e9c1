/*
 * Builds small folder trees on disk and compares the digests improntaDellaCartella gives them. One
 * tree serves as the base, and each variant is built afresh in its own folder with a single
 * change, so a differing digest can be put down to that change. Where no digest can be given, the
 * result is an empty optional.
 */
#include "piattaforma/ImprontaAlbero.h"

#include <gtest/gtest.h>

#include <functional>

#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

// Where two trees differ in anything a person could swap, their digests
// differ; the same tree elsewhere reads the same; a link is never followed.
TEST(ImprontaAlbero, OgniDifferenzaCambiaLImpronta) {
    prova::CartellaTemporanea t;
    // Each call needs a new name, since the link cannot be created twice in one folder. The
    // folder's own name must not enter the digest, or "uguale" could not match "base".
    const auto albero = [&](const std::string& nome, const std::function<void(const fs::path&)>& cambia) {
        const fs::path a = t / nome;
        scriviFile(a / "uno", "1");
        scriviFile(a / "sotto/due", "22");
        fs::create_symlink("uno", a / "collegamento");
        if (cambia) cambia(a);
        return improntaDellaCartella(a.string());
    };
    const auto base = albero("base", {});
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->starts_with("albero:"));
    EXPECT_EQ(albero("uguale", {}), base);
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cambi{
        {"a byte", [](const fs::path& a) { scriviFile(a / "sotto/due", "23"); }},
        {"a file more", [](const fs::path& a) { scriviFile(a / "tre", ""); }},
        {"an empty folder more", [](const fs::path& a) { fs::create_directories(a / "vuota"); }},
        {"a name", [](const fs::path& a) { fs::rename(a / "uno", a / "uno2"); }},
        {"a file moved down", [](const fs::path& a) { fs::rename(a / "uno", a / "sotto/uno"); }},
        {"a link's target", [](const fs::path& a) {
             fs::remove(a / "collegamento");
             fs::create_symlink("/etc/passwd", a / "collegamento");
         }},
        {"a mode", [](const fs::path& a) { fs::permissions(a / "uno", fs::perms(0755)); }},
    };
    for (const auto& [nome, cambia] : cambi) EXPECT_NE(albero(std::string("c-") + nome, cambia), base) << nome;
    fs::create_symlink(t / "base", t / "verso");
    EXPECT_EQ(improntaDellaCartella((t / "verso").string()), std::nullopt);
}

// A tree past the limits, or a part that cannot be opened, has no digest.
TEST(ImprontaAlbero, OltreILimitiNienteImpronta) {
    prova::CartellaTemporanea t;
    fs::path fondo = t / "profondo";
    // The loop runs two times more than the limit: with a limit of 3 it would go from 0 to 4 and
    // nest five folders under profondo.
    for (int i = 0; i <= LimitiImprontaAlbero::profonditaMassima + 1; ++i) fondo /= "d";
    fs::create_directories(fondo);
    EXPECT_EQ(improntaDellaCartella((t / "profondo").string()), std::nullopt);
    EXPECT_EQ(improntaDellaCartella((t / "non-c-e").string()), std::nullopt);
}

}  // namespace
}  // namespace velto
