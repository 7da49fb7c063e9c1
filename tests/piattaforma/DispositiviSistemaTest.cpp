/*
 * Checks how mounted volumes, USB devices and Bluetooth devices are read, and how a volume is
 * ejected, without real hardware. A made-up /sys tree, mountinfo text and fake busctl and
 * udisksctl scripts under the test's own root take the system's place. The mount source is shared
 * by the whole process: the tests that set it through impostaFonteMontaggi clear it again with a
 * null one, in TearDown or at their end. The ejection tests compare the exact calls the fake tool
 * wrote to a log, so both the order and the arguments count.
 */
#include "piattaforma/DispositiviSistema.h"

#include <gtest/gtest.h>

#include "piattaforma/Montaggi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

// A fixture /sys with one USB stick (sdb, partition sdb1), an internal disk
// (vda) and a loop device holding an image.
class SysDiProva : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    fs::path sys = luoghi.radice() / "sys";

    void SetUp() override {
        // Laid out as sysfs does: a partition's folder lies inside its disk's, so the target of
        // the sdb1 link leads up to sdb. The usb1 step of this path is the only thing here that
        // tells the bus.
        const fs::path chiavetta = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host0/block/sdb";
        scriviFile(chiavetta / "removable", "1\n");
        scriviFile(chiavetta / "sdb1/partition", "1\n");
        scriviFile(chiavetta / "sdb2/partition", "2\n");
        const fs::path interno = sys / "devices/pci0000:00/0000:00:05.0/virtio2/block/vda";
        scriviFile(interno / "removable", "0\n");
        scriviFile(interno / "vda1/partition", "1\n");
        // Not removable, just like the internal disk: the backing file and the virtual path are
        // what set it apart.
        const fs::path loop = sys / "devices/virtual/block/loop3";
        scriviFile(loop / "removable", "0\n");
        scriviFile(loop / "loop/backing_file", "/home/u/disco.img\n");
        fs::create_directories(sys / "class/block");
        fs::create_directory_symlink(chiavetta / "sdb1", sys / "class/block/sdb1");
        fs::create_directory_symlink(chiavetta / "sdb2", sys / "class/block/sdb2");
        fs::create_directory_symlink(interno / "vda1", sys / "class/block/vda1");
        fs::create_directory_symlink(loop, sys / "class/block/loop3");
    }
    void TearDown() override { impostaFonteMontaggi(nullptr); }
};

TEST_F(SysDiProva, VolumiConIlLoroDisco) {
    const auto media = luoghi.luoghi().cartelleVolumi().at(0);
    // Real folders, because the capacity is asked of the file system that holds them.
    fs::create_directories(media / "CHIAVE 1");
    fs::create_directories(media / "img");
    // As the kernel writes it: a blank in a mount path is "\040".
    const std::string mountinfo =
        "22 1 254:1 / / rw - ext4 /dev/vda1 rw\n"
        "30 22 8:17 / " + (media / "CHIAVE\\0401").string() + " rw - vfat /dev/sdb1 rw\n"
        "31 22 7:3 / " + (media / "img").string() + " ro - iso9660 /dev/loop3 ro\n"
        "32 22 0:5 / /proc rw - proc proc rw\n"
        "33 22 0:40 / /mnt/rete rw - nfs4 server:/x rw\n";
    impostaFonteMontaggi([mountinfo] { return leggiMontaggi(mountinfo); });
    const auto volumi = volumiMontati(sys);
    // Five lines give three volumes: proc and the network share have no block device behind them.
    ASSERT_EQ(volumi.size(), 3u);
    EXPECT_TRUE(volumi[0].radice);
    EXPECT_TRUE(volumi[0].interno);
    EXPECT_EQ(volumi[0].disco, "/dev/vda");
    // The octal escape takes exactly three digits, so "\0401" is a blank followed by the digit 1,
    // not a longer number.
    EXPECT_EQ(volumi[1].punto, (media / "CHIAVE 1").string());
    EXPECT_EQ(volumi[1].dispositivo, "/dev/sdb1");
    EXPECT_EQ(volumi[1].disco, "/dev/sdb");
    EXPECT_TRUE(volumi[1].rimovibile);
    EXPECT_FALSE(volumi[1].interno);
    EXPECT_EQ(volumi[1].protocollo, "USB");
    EXPECT_GT(volumi[1].totale, 0) << "capacity of the folder's file system";
    EXPECT_TRUE(volumi[2].immagine);
    EXPECT_TRUE(volumi[2].sfogliabile) << "mounted where the desktop shows volumes";
    // Its removable file says 0, yet an image is not an internal disk.
    EXPECT_FALSE(volumi[2].interno);
}

TEST_F(SysDiProva, DispositiviUsbDaSys) {
    const fs::path usb = sys / "bus/usb/devices";
    scriviFile(usb / "usb1/bDeviceClass", "09\n");
    scriviFile(usb / "usb1/product", "xHCI Host Controller\n");
    scriviFile(usb / "1-1/bDeviceClass", "00\n");
    // The explicit length keeps the two zero bytes: nine letters, one byte that is not UTF-8, two
    // zeros. The zeros are dropped and the bad byte becomes the replacement character, ef bf bd.
    scriviFile(usb / "1-1/product", std::string("Chiavetta\xff\0\0", 12));
    scriviFile(usb / "1-1/manufacturer", "Acme\n");
    // An interface of the stick, with no bDeviceClass of its own: four folders give three devices.
    scriviFile(usb / "1-1:1.0/bInterfaceClass", "08\n");
    scriviFile(usb / "1-2/bDeviceClass", "zz\n");
    const auto d = dispositiviUsb(sys);
    ASSERT_EQ(d.size(), 3u);
    // The devices come sorted by id, although usb1 was written first.
    EXPECT_EQ(d[0].id, "1-1");
    // Class 0 is a value that was read, distinct from the missing class of 1-2.
    EXPECT_EQ(d[0].classe, 0);
    EXPECT_EQ(d[0].prodotto, "Chiavetta\xef\xbf\xbd");
    EXPECT_EQ(d[0].marca, "Acme");
    EXPECT_EQ(d[1].id, "1-2");
    EXPECT_FALSE(d[1].classe) << "a garbled class counts as missing";
    EXPECT_FALSE(d[1].prodotto);
    EXPECT_EQ(d[2].classe, 9);
    EXPECT_TRUE(dispositiviUsb(sys / "manca").empty());
}

TEST(Bluez, OggettiDelServizio) {
    // The shape of busctl's JSON: object path, then interface, then property, each value with its
    // type. The adapter has an address too but no Device1 interface, so it is not a device.
    const std::string json = R"({"type":"a{oa{sa{sv}}}","data":[{
        "/org/bluez/hci0":{"org.bluez.Adapter1":{"Address":{"type":"s","data":"00:11:22:33:44:55"}}},
        "/org/bluez/hci0/dev_AA":{"org.bluez.Device1":{"Address":{"type":"s","data":"AA:BB:CC:DD:EE:FF"},
            "Alias":{"type":"s","data":"Mouse"},"Connected":{"type":"b","data":true},
            "Class":{"type":"u","data":9600},"Icon":{"type":"s","data":"input-mouse"}},
          "org.bluez.Battery1":{"Percentage":{"type":"y","data":77}}},
        "/org/bluez/hci0/dev_BB":{"org.bluez.Device1":{"Address":{"type":"s","data":"11:22:33:44:55:66"},
            "Name":{"type":"s","data":"Cuffie"},"Connected":{"type":"b","data":false}}}}]})";
    const auto d = leggiOggettiBluez(json);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].indirizzo, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(d[0].nome, "Mouse");
    EXPECT_TRUE(d[0].connesso);
    EXPECT_EQ(d[0].classe, 9600u);
    EXPECT_EQ(d[0].icona, "input-mouse");
    EXPECT_EQ(d[0].batteria, 77);
    // With no Alias the Name is used, and a device that is not connected is still listed.
    EXPECT_EQ(d[1].nome, "Cuffie");
    EXPECT_FALSE(d[1].batteria);
    // Empty text, text that is no JSON, missing or odd data and a device with no address all give
    // an empty list instead of an error.
    for (const char* guasto : {"", "abc", "{}", R"({"data":[]})", R"({"data":[3]})", R"({"data":[{"/x":{"org.bluez.Device1":{}}}]})"})
        EXPECT_TRUE(leggiOggettiBluez(guasto).empty()) << guasto;
}

TEST(Bluez, SenzaStrumentoOSenzaServizioNessunDispositivo) {
    prova::LuoghiDiProva luoghi;
    EXPECT_TRUE(dispositiviBluetooth().empty()) << "no busctl";
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/busctl",
                                "echo 'Call failed: The name org.bluez was not provided' >&2; exit 1");
    EXPECT_TRUE(dispositiviBluetooth().empty()) << "no BlueZ on the bus";
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/busctl",
                                R"(echo '{"data":[{"/d":{"org.bluez.Device1":{"Address":{"type":"s","data":"AA"}}}}]}')");
    // An address alone is enough for a device to be listed.
    EXPECT_EQ(dispositiviBluetooth().size(), 1u);
}

TEST(Espulsione, UdisksConIPercorsiComeArgomenti) {
    prova::LuoghiDiProva luoghi;
    // An empty mount list: after the unmount nothing of the disk is still listed, so the ejection
    // can go on to the power-off.
    impostaFonteMontaggi([] { return std::vector<Montaggio>{}; });
    const fs::path registro = luoghi.radice() / "argomenti";
    // Writes each argument followed by a bar and ends each call with a newline, so the log shows
    // where one argument stops and the next begins.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/udisksctl",
                                "printf '%s|' \"$@\" >> '" + registro.string() + "'; echo >> '" + registro.string() + "'");
    VolumeMontato v;
    // A path that a shell would split and run. The expected log shows that the volume is named by
    // its device, and this text is not passed at all.
    v.punto = "/media/u/a b; rm -rf x";
    v.dispositivo = "/dev/sdb1";
    v.disco = "/dev/sdb";
    EXPECT_EQ(espelliVolume(v), EsitoEspulsione::fatta);
    EXPECT_EQ(prova::leggiFile(registro), "unmount|--no-user-interaction|-b|/dev/sdb1|\n"
                                          "power-off|--no-user-interaction|-b|/dev/sdb|\n");
    fs::remove(registro);
    // An image has no drive to power off: its loop device is deleted instead.
    v.immagine = true;
    v.dispositivo = v.disco = "/dev/loop3";
    espelliVolume(v);
    EXPECT_EQ(prova::leggiFile(registro), "unmount|--no-user-interaction|-b|/dev/loop3|\n"
                                          "loop-delete|--no-user-interaction|-b|/dev/loop3|\n");

    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/udisksctl",
                                "echo 'Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.DeviceBusy: target is busy'; exit 1");
    EXPECT_EQ(espelliVolume(v), EsitoEspulsione::occupato);
    fs::remove(luoghi.radice() / "usr/bin/udisksctl");
    EXPECT_EQ(espelliVolume(v), EsitoEspulsione::altro) << "no udisksctl";
    impostaFonteMontaggi(nullptr);
}

// A stick with two partitions mounted and the internal disk: the fake
// udisksctl takes an unmounted device's line out of the fixture mountinfo,
// unless the case keeps it, and answers power-off as the case says.
TEST_F(SysDiProva, EspulsioneDelDiscoInteroLettaDaiMontaggi) {
    const fs::path mountinfo = luoghi.radice() / "mountinfo";
    const fs::path registro = luoghi.radice() / "argomenti";
    // Reads the file again at each question, so the lines the fake tool removes are gone at the
    // next look.
    impostaFonteMontaggi([mountinfo] { return leggiMontaggi(prova::leggiFile(mountinfo)); });
    struct Caso {
        const char* nome;
        // Empty matches no device, so every unmount then takes its line away.
        std::string restaMontato;   // a device whose unmount answers 0 but stays
        int statoSpegnimento;
        EsitoEspulsione atteso;
        std::string chiamate;
    };
    // The volume names only sdb1: sdb2 is found as another mount of the same disk.
    const std::string smontaEntrambe = "unmount|--no-user-interaction|-b|/dev/sdb1|\n"
                                       "unmount|--no-user-interaction|-b|/dev/sdb2|\n";
    // In the second case sdb2 is still listed after its unmount answered 0, so the disk must not
    // be powered off: the mounts decide, not the exit status.
    const std::vector<Caso> casi = {
        {"both partitions go, then the disk", "", 0, EsitoEspulsione::fatta,
         smontaEntrambe + "power-off|--no-user-interaction|-b|/dev/sdb|\n"},
        {"a partition still listed", "/dev/sdb2", 0, EsitoEspulsione::ancoraMontato, smontaEntrambe},
        {"power-off refused", "", 1, EsitoEspulsione::nonSpento,
         smontaEntrambe + "power-off|--no-user-interaction|-b|/dev/sdb|\n"},
    };
    for (const Caso& c : casi) {
        // Written anew for each case, since the one before took lines out of it.
        scriviFile(mountinfo, "22 1 254:1 / / rw - ext4 /dev/vda1 rw\n"
                              "30 22 8:17 / /media/u/A rw - vfat /dev/sdb1 rw\n"
                              "31 22 8:18 / /media/u/B rw - vfat /dev/sdb2 rw\n");
        fs::remove(registro);
        // In these calls the fourth argument is the device. The blanks around it in the grep
        // pattern match the whole field, and the result is written beside the file and then moved
        // over it, as grep cannot write the file it is reading.
        prova::scriviStrumentoFinto(
            luoghi.radice() / "usr/bin/udisksctl",
            "printf '%s|' \"$@\" >> '" + registro.string() + "'; echo >> '" + registro.string() + "'\n"
            "if [ \"$1\" = unmount ] && [ \"$4\" != '" + c.restaMontato + "' ]; then\n"
            "  grep -v -- \" $4 \" '" + mountinfo.string() + "' > '" + mountinfo.string() + ".n' || true\n"
            "  mv '" + mountinfo.string() + ".n' '" + mountinfo.string() + "'\n"
            "fi\n"
            "[ \"$1\" = power-off ] && exit " + std::to_string(c.statoSpegnimento) + "\nexit 0");
        VolumeMontato v;
        v.punto = "/media/u/A";
        v.dispositivo = "/dev/sdb1";
        v.disco = "/dev/sdb";
        EXPECT_EQ(espelliVolume(v, sys), c.atteso) << c.nome;
        EXPECT_EQ(prova::leggiFile(registro), c.chiamate) << c.nome;
        EXPECT_NE(prova::leggiFile(mountinfo).find("/dev/vda1"), std::string::npos) << "the internal disk is left alone";
    }
}

TEST(Espulsione, ErroriDiUdisks) {
    // The plain words are enough, with no D-Bus error name; a text that matches nothing known ends
    // as altro.
    EXPECT_EQ(esitoDaErroreUdisks("Error: target is busy"), EsitoEspulsione::occupato);
    EXPECT_EQ(esitoDaErroreUdisks("Error unmounting: Not Mounted"), EsitoEspulsione::giaSmontato);
    EXPECT_EQ(esitoDaErroreUdisks("GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorized"), EsitoEspulsione::nonPermesso);
    EXPECT_EQ(esitoDaErroreUdisks("abc"), EsitoEspulsione::altro);
}

}  // namespace
}  // namespace velto
