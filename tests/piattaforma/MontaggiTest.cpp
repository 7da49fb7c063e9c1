/*
 * Checks the reader of mount tables on a written text, on randomly damaged text and on the running
 * process's own table. A line that lacks its fields, its separator or an absolute mount point is
 * dropped, and reading goes on with the next.
 */
#include "piattaforma/Montaggi.h"

#include <gtest/gtest.h>

#include <random>

namespace velto {
namespace {

TEST(Montaggi, righeDelKernelConEscape) {
    const std::string testo =
        "22 1 252:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "40 22 8:17 / /media/anna/Chiavetta\\040Blu rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
        "41 22 0:50 / /mnt/rete rw - nfs4 server:/casa\\011x rw\n"
        "42 22 0:51 / /mnt/smb rw - cifs //nas/dati rw\n"
        "rotta\n"
        "43 22 0:52 / relativo rw - ext4 /dev/x rw\n"
        "44 22 0:53 / /senza/trattino rw a b c d\n"
        "45 22 0:54 / /media/anna/Barra\\134x rw - ext4 /dev/sdc1 rw\n";
    const auto m = leggiMontaggi(testo);
    // Eight lines give five mounts, and the indexes count only the kept ones: m[4] comes from the
    // eighth line.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0], (Montaggio{"/", "ext4", "/dev/vda1"}));
    EXPECT_EQ(m[1].punto, "/media/anna/Chiavetta Blu");
    // Escapes are octal and are decoded in the source too: \011 is 9, a tab.
    EXPECT_EQ(m[2].sorgente, "server:/casa\tx");
    EXPECT_EQ(m[4].punto, "/media/anna/Barra\\x");
    EXPECT_TRUE(montaggioLocale(m[1]));
    EXPECT_FALSE(montaggioLocale(m[2]));
    EXPECT_FALSE(montaggioLocale(m[3]));
}

// Cut and scrambled tables (escapes broken at the end of a field included) never
// give a mount point that is not absolute.
TEST(Montaggi, testiRottiNonRomponoLaLettura) {
    const std::string base = "40 22 8:17 / /media/a\\040b rw shared:7 - vfat /dev/sdb1\\04 rw\n";
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 caso(7);
    for (int giro = 0; giro < 2000; ++giro) {
        std::string t = base + base;
        // The + 1 lets the length run from zero, an empty table, up to the whole text.
        t.resize(caso() % (t.size() + 1));
        for (int n = caso() % 4; n > 0 && !t.empty(); --n) t[caso() % t.size()] = static_cast<char>(caso() % 256);
        for (const auto& m : leggiMontaggi(t)) EXPECT_EQ(m.punto.front(), '/');
    }
}

TEST(Montaggi, quelliDelProcesso) {
    const auto m = montaggi();
    ASSERT_FALSE(m.empty());
    bool radice = false;
    for (const auto& x : m) radice = radice || x.punto == "/";
    EXPECT_TRUE(radice);
}

}  // namespace
}  // namespace velto
