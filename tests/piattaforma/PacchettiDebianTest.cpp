// Which package owns a program: its own path, the merged-/usr twin the
// database may list instead, a link to it, and the digests recorded at install.
#include <gtest/gtest.h>

#include "piattaforma/MemoriaLibera.h"
#include "piattaforma/PacchettiDebian.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(PacchettiDebian, ProprietarioDelFile) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    scriviFile(r / "var/lib/dpkg/info/coreutils.list", "/.\n/bin\n/bin/ls\n/usr/bin/env\n");
    scriviFile(r / "var/lib/dpkg/info/coreutils.md5sums",
               "0123456789abcdef0123456789abcdef  bin/ls\nffffffffffffffffffffffffffffffff  usr/bin/env\n");
    scriviFile(r / "var/lib/dpkg/info/libc6:amd64.list", "/usr/bin/env\n/usr/lib/x86_64-linux-gnu/libc.so.6\n");
    scriviFile(r / "usr/bin/ls", "elf");
    scriviFile(r / "usr/bin/env", "elf");
    scriviFile(r / "usr/local/bin/mio", "elf");
    std::filesystem::create_symlink(r / "usr/bin/ls", r / "usr/bin/dir");

    // Listed as /bin/ls, found at /usr/bin/ls; a link reads as what it points to.
    for (const char* p : {"usr/bin/ls", "usr/bin/dir"}) {
        const auto ls = pacchettoDelFile((r / p).string());
        ASSERT_TRUE(ls) << p;
        EXPECT_EQ(ls->pacchetti, std::vector<std::string>{"coreutils"});
        EXPECT_EQ(ls->percorsoRegistrato, "/bin/ls");
        EXPECT_EQ(ls->md5, std::vector<std::string>{"0123456789abcdef0123456789abcdef"});
    }
    // A diverted file has two owners; only one recorded a digest.
    const auto env = pacchettoDelFile((r / "usr/bin/env").string());
    ASSERT_TRUE(env);
    EXPECT_EQ(env->pacchetti, (std::vector<std::string>{"coreutils", "libc6:amd64"}));
    EXPECT_EQ(env->md5, std::vector<std::string>{"ffffffffffffffffffffffffffffffff"});

    EXPECT_FALSE(pacchettoDelFile((r / "usr/local/bin/mio").string()));
    EXPECT_FALSE(pacchettoDelFile("/usr/bin/ls"));   // outside the system root
    // A package installed since is seen at the next question.
    scriviFile(r / "var/lib/dpkg/info/mio.list", "/usr/local/bin/mio\n");
    std::filesystem::last_write_time(r / "var/lib/dpkg/info",
                                     std::filesystem::last_write_time(r / "var/lib/dpkg/info") + std::chrono::seconds(2));
    ASSERT_TRUE(pacchettoDelFile((r / "usr/local/bin/mio").string()));
    EXPECT_TRUE(pacchettoDelFile((r / "usr/local/bin/mio").string())->md5.empty());
}

// The resting app lets the index go: the next question reads the lists again,
// even when the database folder looks unchanged.
TEST(PacchettiDebian, IndiceLasciatoARiposoSiRilegge) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    const auto info = r / "var/lib/dpkg/info";
    scriviFile(info / "coreutils.list", "/usr/bin/ls\n");
    scriviFile(r / "usr/bin/ls", "elf");
    scriviFile(r / "usr/bin/env", "elf");
    ASSERT_TRUE(pacchettoDelFile((r / "usr/bin/ls").string()));
    const auto ora = std::filesystem::last_write_time(info);
    scriviFile(info / "coreutils.list", "/usr/bin/env\n");
    std::filesystem::last_write_time(info, ora);
    ASSERT_TRUE(pacchettoDelFile((r / "usr/bin/ls").string())) << "kept while in use";

    restituisciMemoriaLibera();
    EXPECT_FALSE(pacchettoDelFile((r / "usr/bin/ls").string()));
    EXPECT_TRUE(pacchettoDelFile((r / "usr/bin/env").string()));
}

TEST(PacchettiDebian, SenzaDatabase) {
    LuoghiDiProva luoghi;
    scriviFile(luoghi.radice() / "usr/bin/ls", "elf");
    EXPECT_FALSE(pacchettoDelFile((luoghi.radice() / "usr/bin/ls").string()));
}

}  // namespace
}  // namespace velto::prova
