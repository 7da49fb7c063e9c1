#pragma once
// What is plugged into the machine, as the kernel and the Bluetooth service
// describe it: mounted block-device volumes, USB devices and the Bluetooth
// devices the system knows. Raw facts only; which of them the user sees is
// decided above.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct VolumeMontato {
    std::string punto;          // where it is mounted, escapes decoded
    std::string dispositivo;    // "/dev/sdb1"
    std::string disco;          // the whole disk that holds it, "/dev/sdb"
    std::int64_t libero = 0;    // bytes an ordinary user can still write; 0 when unknown
    std::int64_t totale = 0;
    bool radice = false;        // the root file system
    bool locale = true;         // not a network share
    bool sfogliabile = false;   // mounted where the desktop shows volumes, or on a removable disk
    bool interno = true;        // a fixed disk of the machine
    bool rimovibile = false;    // the kernel's "removable" flag of the disk
    bool immagine = false;      // a loop device: a disk image
    std::string protocollo;     // the disk's bus: "USB", "SATA", "NVMe", "SD", "" when unknown
};

// The mounts of block devices (pseudo and network file systems left out).
// `radiceSys` is "/sys" but for tests; the mounts come from `montaggi()`.
std::vector<VolumeMontato> volumiMontati(const std::filesystem::path& radiceSys = "/sys");

struct UsbDelSistema {
    std::string id;                        // the kernel's device name ("1-1.2")
    std::optional<int> classe;             // bDeviceClass
    std::optional<std::string> prodotto;   // UTF-8 repaired
    std::optional<std::string> marca;
};

// The USB devices of /sys/bus/usb/devices (interfaces left out), in name order.
std::vector<UsbDelSistema> dispositiviUsb(const std::filesystem::path& radiceSys = "/sys");

struct BluetoothDelSistema {
    std::string indirizzo;                 // "AA:BB:CC:DD:EE:FF" as the service gives it
    std::optional<std::string> nome;       // Name, else Alias
    bool connesso = false;
    std::optional<std::uint32_t> classe;   // the Class of Device
    std::string icona;                     // freedesktop icon name: "input-mouse", "audio-headset"…
    std::optional<int> batteria;           // percent as reported, unchecked
};

// The devices that BlueZ knows, read from its object tree over the system
// bus with `busctl`; empty without the tool, the bus or the service.
std::vector<BluetoothDelSistema> dispositiviBluetooth();
// The same from the JSON text of the object tree (`busctl --json=short call … GetManagedObjects`).
std::vector<BluetoothDelSistema> leggiOggettiBluez(const std::string& json);

// How an eject ended: `fatta` only when nothing of the disk is mounted
// afterwards and it was powered off (an image detached).
enum class EsitoEspulsione { fatta, occupato, giaSmontato, nonPermesso, ancoraMontato, nonSpento, altro };
// Unmounts every mounted partition of the volume's disk, the volume's own
// first, and then powers the disk off (an image is detached instead), with
// udisksctl and the devices as arguments; the mounts are read back before
// powering off. `radiceSys` is "/sys" but for tests.
EsitoEspulsione espelliVolume(const VolumeMontato& volume, const std::filesystem::path& radiceSys = "/sys");
// The outcome a failed udisksctl run describes in its error text.
EsitoEspulsione esitoDaErroreUdisks(const std::string& errore);

}  // namespace velto
