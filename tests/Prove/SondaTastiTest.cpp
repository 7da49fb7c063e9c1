// The key probe in the harness: Escape offered to the probe window at the
// report's confirmation goes back to the choice, and the probe comes before
// the uninstaller trial in the chain.
#include <gtest/gtest.h>

#include "GiroProve.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

TEST(SondaTasti, EscTornaAllaSceltaEVinceSullaProvaDisinstalla) {
    GiroProve g;
    const auto file = g.uscite / "tasti.txt", disinstalla = g.uscite / "disinstalla.txt";
    scriviFile(file, "una riga di prima\nche va sostituita\n");
    ASSERT_EQ(g.esegui({"--prova-disinstalla", disinstalla.string(), "--sonda-tasti", file.string()}).stato, 0);
    EXPECT_EQ(leggiFile(file), "prima: conferma · Esc preso: true · dopo: scelta\n");
    EXPECT_FALSE(fs::exists(disinstalla)) << "the key probe comes first in the chain";
}

}  // namespace
}  // namespace velto::prova
