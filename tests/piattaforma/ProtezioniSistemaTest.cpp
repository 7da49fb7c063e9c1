/*
 * Checks how three protections are judged: the kernel's access control, the encryption under the
 * home folder and the filter on incoming traffic. An answer tells whether the protection is on,
 * which one it is, and whether anything could be read at all, so that "off" is kept apart from
 * "not known". Fake sys files, a replaceable mount table and small shell scripts in place of the
 * real tools supply the input. The last test covers the arithmetic of the memory figures.
 */
#include "piattaforma/ProtezioniSistema.h"

#include <gtest/gtest.h>

#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Montaggi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(ProtezioniSistema, ProtezioneDiSistemaDaSys) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::string, std::string>> file;
        bool attiva;
        std::string chi;
        // True unless a case says otherwise: only the cases with no files or with empty ones
        // expect an unread state.
        bool letta = true;
    };
    // AppArmor whose profiles merely complain keeps its name but is not active. The kernel's list
    // of modules outranks the module's own switch: with "Y" but no apparmor in the list, the
    // answer is off and nameless. Garbage counts as something read, an empty file does not.
    const std::vector<Caso> casi{
        // Nothing that tells is readable (no /sys here): neither on nor off.
        {"niente", {}, false, "", false},
        {"i moduli del kernel, nessuno dei due", {{"sys/kernel/security/lsm", "lockdown,capability,yama"}}, false, ""},
        {"apparmor con un profilo che impone",
         {{"sys/kernel/security/lsm", "lockdown,capability,apparmor"},
          {"sys/module/apparmor/parameters/enabled", "Y\n"},
          {"sys/kernel/security/apparmor/profiles", "/usr/bin/man (complain)\n/usr/sbin/cupsd (enforce)\n"}},
         true, "AppArmor"},
        {"apparmor solo in prova",
         {{"sys/module/apparmor/parameters/enabled", "Y\n"},
          {"sys/kernel/security/apparmor/profiles", "/usr/bin/man (complain)\n"}},
         false, "AppArmor"},
        {"apparmor spento", {{"sys/module/apparmor/parameters/enabled", "N\n"}}, false, ""},
        {"apparmor non tra i moduli",
         {{"sys/kernel/security/lsm", "lockdown,capability,selinux"}, {"sys/module/apparmor/parameters/enabled", "Y"}},
         false, ""},
        {"selinux che impone", {{"sys/fs/selinux/enforce", "1"}}, true, "SELinux"},
        {"selinux permissivo", {{"sys/fs/selinux/enforce", "0"}}, false, ""},
        {"spazzatura", {{"sys/fs/selinux/enforce", "\xff\x00"}, {"sys/module/apparmor/parameters/enabled", ""}}, false, ""},
        {"vuoti", {{"sys/fs/selinux/enforce", ""}, {"sys/module/apparmor/parameters/enabled", ""}}, false, "", false},
    };
    for (const Caso& c : casi) {
        // A fresh root for each case, so that one case's files cannot decide the next.
        prova::CartellaTemporanea radice;
        for (const auto& [p, t] : c.file) prova::scriviFile(radice / p, t);
        const auto s = protezioneDiSistema(radice.percorso());
        EXPECT_EQ(s.attiva, c.attiva) << c.nome;
        EXPECT_EQ(s.nome, c.chi) << c.nome;
        EXPECT_EQ(s.letta, c.letta) << c.nome;
    }
}

// Builds a pretend chain of block devices below a temporary root, and a mount table that puts the
// home on one of them.
class Cifratura : public ::testing::Test {
protected:
    // The mount source outlives the test that sets it; left in place, later tests would be
    // answered from this one's table.
    void TearDown() override { impostaFonteMontaggi(nullptr); }
    // Both "/" and the home are listed, on different devices, so the reader has to choose the
    // mount that covers the home. The lambda copies its two strings because it is called after
    // this method has returned.
    void montaCasaSu(const std::string& sorgente) {
        const std::string casa = (radice_ / "home/u").string();
        fs::create_directories(casa);
        impostaFonteMontaggi([casa, sorgente] {
            return std::vector<Montaggio>{{"/", "ext4", "/dev/vda"}, {casa, "ext4", sorgente}};
        });
    }
    // The slaves folder is made even when nothing lies beneath, so the end of a chain reads as an
    // end and not as a gap. An empty uuid leaves out dm/uuid, as for a plain partition.
    void blocco(const std::string& nome, const std::string& uuid, const std::vector<std::string>& sotto = {}) {
        const fs::path d = radice_ / "sys/class/block" / nome;
        fs::create_directories(d / "slaves");
        if (!uuid.empty()) prova::scriviFile(d / "dm/uuid", uuid);
        for (const auto& s : sotto) fs::create_directories(d / "slaves" / s);
    }
    prova::CartellaTemporanea radice_;
};

TEST_F(Cifratura, LaCasaSuLuksSottoLvmECifrata) {
    fs::create_directories(radice_ / "dev/mapper");
    // The mapper name is a link, and only its target dm-1 has an entry under sys/class/block. From
    // there the walk goes down to dm-0, whose CRYPT-LUKS2 uuid settles the answer; the LVM layer
    // above says nothing about encryption.
    fs::create_symlink("../dm-1", radice_ / "dev/mapper/vg-home");
    prova::scriviFile(radice_ / "dev/dm-1", "");
    blocco("dm-1", "LVM-abc", {"dm-0"});
    blocco("dm-0", "CRYPT-LUKS2-1234-casa", {"vda2"});
    blocco("vda2", "");
    montaCasaSu("/dev/mapper/vg-home");
    // The folder asked about does not exist and lies below the mount point, so it has to be
    // matched by its path to the home's mount.
    const auto s = cifraturaDellaCasa(radice_.percorso(), radice_ / "home/u/Documenti");
    EXPECT_TRUE(s.attiva);
    EXPECT_EQ(s.nome, "LUKS");
}

TEST_F(Cifratura, UnaCatenaSenzaCryptOIlleggibileNonECifrata) {
    // Asks again at every call, so each change of the mount source below is seen by the same
    // question.
    const auto casa = [this] { return cifraturaDellaCasa(radice_.percorso(), radice_ / "home/u"); };
    blocco("vda2", "");
    montaCasaSu("/dev/vda2");
    EXPECT_EQ(casa(), (StatoProtezione{false, "", true})) << "a chain read whole, with no dm-crypt in it";
    // A device whose chain this system does not show, a share or pool: not read, never "spenta".
    montaCasaSu("/dev/../../etc/passwd");
    EXPECT_EQ(casa(), (StatoProtezione{false, "", false}));
    montaCasaSu("tmpfs");
    // A source that is no device path gives no chain to follow, so the state stays unread.
    EXPECT_EQ(casa(), (StatoProtezione{false, "", false}));
    montaCasaSu("rpool/home");
    EXPECT_EQ(casa(), (StatoProtezione{false, "", false}));
    impostaFonteMontaggi([] { return std::vector<Montaggio>{}; });
    EXPECT_EQ(casa(), (StatoProtezione{false, "", false})) << "no mount table read";
    // An encrypted home of its own kind.
    const std::string dove = (radice_ / "home/u").string();
    impostaFonteMontaggi([dove] {
        return std::vector<Montaggio>{{"/", "ext4", "/dev/vda"}, {dove, "ecryptfs", "/home/.ecryptfs/u/.Private"}};
    });
    // Here the file system type decides: the source is a folder, with no device chain to walk.
    EXPECT_EQ(casa(), (StatoProtezione{true, "eCryptfs", true}));
    // A device chain that loops ends.
    blocco("dm-5", "LVM-x", {"dm-6"});
    // dm-5 rests on dm-6, which rests on dm-5 again; a walk that did not stop at a device already
    // seen, or at some depth, would never return.
    blocco("dm-6", "LVM-y", {"dm-5"});
    fs::create_directories(radice_ / "dev");
    prova::scriviFile(radice_ / "dev/dm-5", "");
    montaCasaSu("/dev/dm-5");
    EXPECT_FALSE(cifraturaDellaCasa(radice_.percorso(), radice_ / "home/u").attiva);
}

TEST(ProtezioniSistema, FiltroInIngressoDaiTreStrumenti) {
    // The text parsers are tried alone first, without running a tool.
    EXPECT_TRUE(regoleNftFermanoIngresso(
        "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy drop;\n\t}\n}\n"));
    // The drop policy belongs to the output chain while the input chain accepts, so hook and
    // policy must be matched within one chain, not anywhere in the text.
    EXPECT_FALSE(regoleNftFermanoIngresso(
        "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy accept;\n\t}\n"
        "\tchain output {\n\t\ttype filter hook output priority filter; policy drop;\n\t}\n}\n"));
    EXPECT_FALSE(regoleNftFermanoIngresso("Error: Operation not permitted\n"));
    EXPECT_TRUE(ufwAttivo("Status: active\n", ""));
    // The status needs root, so the ENABLED line of the configuration decides when the command
    // gives no status.
    EXPECT_TRUE(ufwAttivo("ERROR: You need to be root to run this script\n", "# comment\nENABLED=yes\n"));
    EXPECT_FALSE(ufwAttivo("Status: inactive\n", "ENABLED=no\n"));

    // From here on the steps build on one another: scripts and files stay in the same root until
    // they are replaced or removed, so their order matters.
    prova::LuoghiDiProva luoghi;
    // No tool at all: nothing read, so not "spento".
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{false, "", false}));
    // nft as a user: the ruleset is root's. Not read, never "spento".
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft", "echo 'Error: Operation not permitted' >&2; exit 1");
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{false, "nftables", false}));
    // ufw's own switch, readable by anyone, tells either way.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/ufw", "echo 'ERROR: You need to be root' >&2; exit 1");
    prova::scriviFile(luoghi.radice() / "etc/ufw/ufw.conf", "# ufw\nENABLED=no\nLOGLEVEL=low\n");
    // The nft script still fails at this point, but ufw gives a readable answer, and a read "off"
    // wins over an unread nftables.
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{false, "ufw", true}));
    prova::scriviFile(luoghi.radice() / "etc/ufw/ufw.conf", "ENABLED=yes\n");
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{true, "ufw", true}));
    // Only the tool goes; ufw.conf still says ENABLED=yes. The nftables answers that follow show
    // that the file counts for nothing without its program.
    fs::remove(luoghi.radice() / "usr/sbin/ufw");
    // nftables' own service, enabled with a ruleset that drops.
    prova::scriviFile(luoghi.radice() / "etc/nftables.conf",
                      "table inet filter {\n chain input {\n  type filter hook input priority 0; policy drop;\n }\n}\n");
    fs::create_directories(luoghi.radice() / "etc/systemd/system/sysinit.target.wants");
    // The link in the .wants folder is what marks the service as enabled. As nft still refuses to
    // list its rules, the answer can only come from nftables.conf.
    fs::create_symlink("/lib/systemd/system/nftables.service",
                       luoghi.radice() / "etc/systemd/system/sysinit.target.wants/nftables.service");
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{true, "nftables", true}));
    // Without the link the dropping rules in nftables.conf no longer count, and the next answer
    // rests on what nft prints.
    fs::remove(luoghi.radice() / "etc/systemd/system/sysinit.target.wants/nftables.service");
    // A ruleset read whole that filters nothing coming in: "spento".
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft",
                                "printf 'table inet filter {\\n chain input {\\n type filter hook input priority 0; policy accept;\\n }\\n}\\n'");
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{false, "nftables", true}));
    // A ruleset past the reading's limit: what it holds counts, what it may lack is not known.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft",
                                "yes ' chain c { type filter hook forward priority 0; policy accept; }' | head -c 1200000");
    // About 1.2 MB of forward chains: no input filter was seen, but one could stand in the part
    // cut off, so "off" cannot be claimed.
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{false, "nftables", false}));
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft",
                                "echo ' type filter hook input priority 0; policy drop;'; yes ' rule' | head -c 1200000");
    // The dropping input chain comes first, within the part that is read, and whatever follows
    // cannot undo it.
    EXPECT_EQ(filtroInIngresso(), (StatoProtezione{true, "nftables", true}));
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft", "echo 'garbage \xff'; exit 1");
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/firewall-cmd", "echo running");
    const auto s = filtroInIngresso();
    EXPECT_TRUE(s.attiva);
    EXPECT_EQ(s.nome, "firewalld");
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft",
                                "printf 'chain input {\\n type filter hook input priority 0; policy drop;\\n}\\n'");
    // firewalld is still running, yet the ruleset read from nft is named first.
    EXPECT_EQ(filtroInIngresso().nome, "nftables");
    // A tool that hangs is cut, and what it printed before is not believed.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/sbin/nft",
                                "echo 'type filter hook input priority 0; policy drop;'; exec sleep 60");
    // The printed line alone would have meant nftables; the name firewalld shows that output from
    // a tool that was cut off is thrown away whole.
    EXPECT_EQ(filtroInIngresso().nome, "firewalld");
}

TEST(MemoriaSistema, LeggeMeminfoEResisteAllaSpazzatura) {
    prova::CartellaTemporanea r;
    // With no meminfo file the total is zero, not an error.
    EXPECT_EQ(memoriaDiSistema(r.percorso()).totale, 0u);
    prova::scriviFile(r / "proc/meminfo", "MemTotal:       16000 kB\nMemFree: 1 kB\nMemAvailable:    6000 kB\n");
    const auto m = memoriaDiSistema(r.percorso());
    EXPECT_EQ(m.totale, 16000u * 1024);
    // Used is total less available, 16000 - 6000 = 10000 kB; MemFree, here 1 kB, plays no part.
    EXPECT_EQ(m.usata, 10000u * 1024);
    prova::scriviFile(r / "proc/meminfo", "MemTotal: 100 kB\nMemAvailable: 900 kB\n");
    // More available than total would give 100 - 900, below zero, so the figure stops at 0.
    EXPECT_EQ(memoriaDiSistema(r.percorso()).usata, 0u);
    prova::scriviFile(r / "proc/meminfo", "MemTotal: lots\n");
    EXPECT_EQ(memoriaDiSistema(r.percorso()).totale, 0u);
}

}  // namespace
}  // namespace velto
