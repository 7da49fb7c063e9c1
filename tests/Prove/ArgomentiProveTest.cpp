// The harness's command-line rules, the result writer's text, and the
// privacy self-test's refusal of the real home in any spelling.
#include "Prove/ArgomentiProve.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Prove/AiutiProve.h"
#include "Prove/ModiDiretti.h"
#include "supporto/Fixture.h"

namespace velto::Prove {
namespace {

// Checks how the harness reads its command line and writes its plain results. The first two tests
// fix how switches, their arguments and numbers are found or refused, and the third fixes the
// exact bytes of result files and quoted lists. The last one runs the privacy mode on a made-up
// home and looks for a planted file afterwards.
TEST(ArgomentiProve, InterruttoriEParole) {
    const ArgomentiProve a({"VeltoProve", "--prova-flusso", "profondo", "x", "leggero", "--giro-vivo", "/f", "800"});
    // The switch is word 5 of 8, so only words 6 and 7 follow it.
    EXPECT_FALSE(a.posizione("--giro-vivo", 3)) << "three arguments must follow";
    EXPECT_EQ(a.posizione("--giro-vivo", 2), 5u);
    EXPECT_EQ(a.dopo("--prova-flusso"), "profondo");
    EXPECT_FALSE(ArgomentiProve({"p", "--permessi"}).dopo("--permessi")) << "a switch given last is ignored";
    EXPECT_EQ(ArgomentiProve({"p", "--permessi", "a", "--permessi", "b"}).dopo("--permessi"), "a")
        << "only the first occurrence counts";
    // The list meant is the command line: "profondo" is word 2 there and "leggero" word 4,
    // whatever the order of the choices.
    EXPECT_EQ(a.primaParolaFra({"leggero", "intermedio", "profondo"}), "profondo") << "the first in the list wins";
    EXPECT_TRUE(a.haParola("x"));
    EXPECT_FALSE(a.haParola("--giro"));
}

TEST(ArgomentiProve, Numeri) {
    // The whole text must be one finite number; 1e400 is well formed but too large for a double.
    for (const char* no : {"abc", "", "nan", "inf", "-inf", "2s", " 2", "1e400"}) EXPECT_FALSE(numeroDiProva(no)) << no;
    EXPECT_EQ(numeroDiProva("2"), 2.0);
    EXPECT_EQ(numeroDiProva("0.5"), 0.5);
    EXPECT_EQ(numeroDiProva("-5"), -5.0);
    EXPECT_EQ(numeroDiProva("1e3"), 1000.0);
}

TEST(ArgomentiProve, RigheDelRisultato) {
    prova::CartellaTemporanea t;
    ASSERT_TRUE(scriviRighe({}, (t / "vuoto").string()));
    EXPECT_EQ(prova::leggiFile(t / "vuoto"), "");
    ASSERT_TRUE(scriviRighe({"una"}, (t / "una").string()));
    EXPECT_EQ(prova::leggiFile(t / "una"), "una") << "no line feed after the last line";
    ASSERT_TRUE(scriviRighe({"a", "b"}, (t / "due").string()));
    EXPECT_EQ(prova::leggiFile(t / "due"), "a\nb");
    EXPECT_FALSE(scriviRighe({"a"}, (t / "manca/file").string()));
    EXPECT_EQ(listaTesti({}), "[]");
    EXPECT_EQ(listaTesti({"a", "b \"c\" \\"}), "[\"a\", \"b \\\"c\\\" \\\\\"]");
}

TEST(ArgomentiProve, PrivacyNonTocca) {
    prova::LuoghiDiProva luoghi;
    prova::scriviFile(luoghi.casa() / "Library/Safari/History.db", "storia");
    const std::string casa = luoghi.casa().string();
    // A comparison of path texts would miss this link, which leads to the same home under another
    // name.
    std::filesystem::create_directory_symlink(luoghi.casa(), luoghi.radice() / "collegamento");
    for (const std::string& travestita :
         {casa, casa + "/", casa + "/.", casa + "/Library/..", (luoghi.radice() / "collegamento").string()}) {
        modoProvaPrivacy(ArgomentiProve({"p", "--prova-privacy", travestita}));   // returns: nothing ran
        EXPECT_TRUE(std::filesystem::exists(luoghi.casa() / "Library/Safari/History.db")) << travestita;
    }
    modoProvaPrivacy(ArgomentiProve({"p", "--prova-privacy"}));
}

}  // namespace
}  // namespace velto::Prove
