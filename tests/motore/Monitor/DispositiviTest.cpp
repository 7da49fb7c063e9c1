/*
 * Checks how raw records of volumes, USB devices and Bluetooth devices become the lists the
 * monitor shows. The tests fill records by hand, pass them through one conversion and compare what
 * remains, its order and its labels, so no real device is needed. The last test takes the choice
 * of symbol by itself, from a name or a pair of usage numbers.
 */
#include "motore/Monitor/Dispositivi.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// The volumes share one device name, so the results can differ only by mount point, flags and bus.
// Fields not set here keep the defaults of VolumeMontato.
VolumeMontato volume(std::string punto, bool interno, bool rimovibile = false, bool sfogliabile = true) {
    VolumeMontato v;
    v.punto = std::move(punto);
    v.dispositivo = "/dev/sdz1";
    v.interno = interno;
    v.rimovibile = rimovibile;
    v.sfogliabile = sfogliabile;
    return v;
}

TEST(Dispositivi, DischiMostratiEIlLoroTipo) {
    auto immagine = volume("/media/u/Immagine", false);
    immagine.immagine = true;
    immagine.protocollo = "USB";
    auto chiavetta = volume("/media/u/chiave 2", false);
    chiavetta.protocollo = "USB";
    auto lettoreSd = volume("/media/u/SD", true, true);   // internal card reader
    lettoreSd.protocollo = "SD";
    auto senzaBus = volume("/media/u/Altro", false);
    auto radice = volume("/", false);
    radice.radice = true;
    auto rete = volume("/media/u/rete", false);
    rete.locale = false;
    // Ten volumes go in and five come out. The root, the network volume, the internal fixed disk,
    // the one under /System/Volumes and the one that cannot be browsed are dropped; the card
    // reader stays because it is removable, though internal.
    const std::vector<VolumeMontato> volumi = {immagine, chiavetta, lettoreSd, senzaBus, radice, rete,
                                               volume("/mnt/dati", true), volume("/System/Volumes/VM", false),
                                               volume("/srv/nascosto", false, false, false),
                                               volume("/media/u/chiave 10", false)};
    const auto dischi = dischiDaVolumi(volumi);
    std::vector<std::pair<std::string, std::string>> visti;
    for (const auto& d : dischi) visti.emplace_back(d.nome, d.tipo);
    // An image is called an image even when its bus says USB, and a volume without a bus gets the
    // general label. Names sort without regard to case and with numbers compared as numbers:
    // chiave 2 comes before chiave 10, and both before Immagine.
    EXPECT_EQ(visti, (std::vector<std::pair<std::string, std::string>>{{"Altro", "Disco esterno"},
                                                                       {"chiave 2", "USB"},
                                                                       {"chiave 10", "Disco esterno"},
                                                                       {"Immagine", "Immagine disco"},
                                                                       {"SD", "SD"}}));
    EXPECT_EQ(dischi[1].id, "/media/u/chiave 2");
    EXPECT_EQ(dischi[1].url, "file:///media/u/chiave 2");
}

TEST(Dispositivi, UsbSenzaHubNeDoppioni) {
    // usb1 goes for its class, 9, the USB hub class, and 1-3 for the word HUB in its name although
    // its class is 0. 1-2 repeats the name and maker of 1-1, so the first id is kept. 1-6 goes
    // because it has no name, while the missing class of 1-5 does no harm.
    const std::vector<UsbDelSistema> sistema = {
        {"usb1", 9, "xHCI Host Controller", "Linux"},
        {"1-1", 0, "Tastiera K120", "Logitech"},
        {"1-2", 0, "Tastiera K120", "Logitech"},
        {"1-3", 0, "USB2.0 HUB", std::nullopt},
        {"1-4", 17, "Billboard", std::nullopt},
        {"1-5", std::nullopt, "Chiavetta", std::nullopt},
        {"1-6", 0, std::nullopt, "Senza nome"},
    };
    const auto usb = usbDaSistema(sistema);
    ASSERT_EQ(usb.size(), 2u);
    EXPECT_EQ(usb[0], (DispositivoUSB{"1-5", "Chiavetta", std::nullopt}));
    EXPECT_EQ(usb[1], (DispositivoUSB{"1-1", "Tastiera K120", "Logitech"}));
}

TEST(Dispositivi, BluetoothConnessiConBatteriaESimbolo) {
    // Charges of 1 and 80 are kept, while 0 and 101 become no value. The last row has the first
    // row's address in lower case, so it is the same device and the first record wins. Without a
    // name, the address is shown instead.
    const std::vector<BluetoothDelSistema> sistema = {
        {"AA:BB:CC:00:00:01", "MX Master 3", true, 0x2580, "input-mouse", 80},
        {"AA:BB:CC:00:00:02", "WH-1000XM4", true, 0x240404, "audio-headset", 0},
        {"AA:BB:CC:00:00:03", "AirPods Pro", true, 0x240418, "audio-headphones", 101},
        {"AA:BB:CC:00:00:04", "Spento", false, std::nullopt, "", 50},
        {"AA:BB:CC:00:00:05", std::nullopt, true, std::nullopt, "input-gaming", 1},
        {"aa:bb:cc:00:00:01", "Doppione", true, std::nullopt, "", 10},
    };
    const auto bt = bluetoothDaSistema(sistema);
    ASSERT_EQ(bt.size(), 4u);
    EXPECT_EQ(bt[0], (DispositivoBT{"aa-bb-cc-00-00-05", "AA:BB:CC:00:00:05", 1, "gamecontroller"}));
    EXPECT_EQ(bt[1], (DispositivoBT{"aa-bb-cc-00-00-03", "AirPods Pro", std::nullopt, "airpodspro"}));
    EXPECT_EQ(bt[2], (DispositivoBT{"aa-bb-cc-00-00-01", "MX Master 3", 80, "computermouse"}));
    EXPECT_EQ(bt[3], (DispositivoBT{"aa-bb-cc-00-00-02", "WH-1000XM4", std::nullopt, "headphones"}));
}

TEST(Dispositivi, SimboloDelDispositivo) {
    struct Caso {
        std::string nome;
        std::optional<int> pagina, uso;
        std::string simbolo;
    };
    // Either a name or a usage pair is enough. Both numbers of the pair count: use 6 is a keyboard
    // on page 1 but falls back to the general symbol on page 2.
    const std::vector<Caso> casi = {
        {"Magic Trackpad", std::nullopt, std::nullopt, "rectangle.and.hand.point.up.left"},
        {"Qualcosa", 1, 2, "computermouse"},
        {"Tastiera di Anna", std::nullopt, std::nullopt, "keyboard"},
        {"Qualcosa", 1, 6, "keyboard"},
        {"Qualcosa", 2, 6, "dot.radiowaves.left.and.right"},
        {"AirPods di Anna", std::nullopt, std::nullopt, "airpodspro"},
        {"Xbox Wireless Controller", std::nullopt, std::nullopt, "gamecontroller"},
        {"Qualcosa", 1, 4, "gamecontroller"},
        {"Cassa", std::nullopt, std::nullopt, "dot.radiowaves.left.and.right"},
    };
    for (const Caso& c : casi) EXPECT_EQ(simboloDispositivo(c.nome, c.pagina, c.uso), c.simbolo) << c.nome;
}

}  // namespace
}  // namespace velto
