// Velto's own writes of start-up entries are known by their bytes: the atomic
// writer remembers them, and only the file that still holds exactly those
// bytes, read without following a link, counts as Velto's.
#include "piattaforma/ScrittureDiVelto.h"

#include <gtest/gtest.h>

#include "piattaforma/FileAtomico.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(ScrittureDiVelto, SoloIByteScrittiDaVeltoNelLuogo) {
    ScrittureDiVelto::dimenticaTutto();
    prova::CartellaTemporanea d;
    const fs::path voce = d / "autostart/nota.desktop";
    const fs::path unita = d / "systemd/user/nota.service";
    const fs::path altro = d / "velto/com.zelk.velto.desktop";   // not a start-up place
    fs::create_directories(voce.parent_path());
    fs::create_directories(unita.parent_path());
    fs::create_directories(altro.parent_path());
    const std::string testo = "[Desktop Entry]\nType=Application\nExec=/opt/nota\n";
    ASSERT_TRUE(scriviFileAtomico(voce, testo));
    ASSERT_TRUE(scriviFileAtomico(unita, {"[Service]\n", "ExecStart=/opt/nota\n"}));
    ASSERT_TRUE(scriviFileAtomico(altro, testo));
    EXPECT_TRUE(ScrittureDiVelto::scrittoDaVelto(voce));
    EXPECT_TRUE(ScrittureDiVelto::scrittoDaVelto(unita)) << "a write in pieces is remembered whole";
    EXPECT_FALSE(ScrittureDiVelto::scrittoDaVelto(altro));
    EXPECT_FALSE(ScrittureDiVelto::scrittoDaVelto(d / "autostart/mai.desktop"));

    // Another program's bytes, then the same bytes behind a link: neither is Velto's.
    prova::scriviFile(voce, testo + "X-Altro=1\n");
    EXPECT_FALSE(ScrittureDiVelto::scrittoDaVelto(voce));
    prova::scriviFile(d / "copia", testo);
    fs::remove(voce);
    fs::create_symlink(d / "copia", voce);
    EXPECT_FALSE(ScrittureDiVelto::scrittoDaVelto(voce));
    fs::remove(voce);
    prova::scriviFile(voce, testo);
    EXPECT_TRUE(ScrittureDiVelto::scrittoDaVelto(voce)) << "the bytes decide, not who made the file";

    // Only the last write counts: an older content put back is not Velto's.
    ASSERT_TRUE(scriviFileAtomico(voce, "[Desktop Entry]\nHidden=true\n"));
    prova::scriviFile(voce, testo);
    EXPECT_FALSE(ScrittureDiVelto::scrittoDaVelto(voce));
    ScrittureDiVelto::dimenticaTutto();
}

}  // namespace
}  // namespace velto
