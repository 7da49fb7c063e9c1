#pragma once
// What is connected to the machine as the monitor shows it: mounted external
// disks and disk images, USB devices, Bluetooth devices with their battery.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/DispositiviSistema.h"

namespace velto {

struct DiscoEsterno {
    std::string id;            // the mount path
    std::string nome;
    std::string url;           // the mount path as a file URL
    std::int64_t libero = 0;
    std::int64_t totale = 0;
    std::string tipo;          // "Immagine disco", the bus ("USB", "SATA"…) or "Disco esterno"
    std::string dispositivo;   // the device to eject, "/dev/sdb1"
    std::string disco;         // its whole disk, "/dev/sdb"
    bool immagine = false;
    bool operator==(const DiscoEsterno&) const = default;
};

struct DispositivoUSB {
    std::string id;
    std::string nome;
    std::optional<std::string> marca;
    bool operator==(const DispositivoUSB&) const = default;
};

struct DispositivoBT {
    std::string id;                  // the address in lower case, "-" between the bytes
    std::string nome;
    std::optional<int> batteria;     // percent, 1 to 100
    std::string simbolo;             // the icon's symbol name
    bool operator==(const DispositivoBT&) const = default;
};

// True in names ordered the way a person reads them (case and accents
// aside, numbers by value), as the lists are shown.
bool primaNelNome(const std::string& a, const std::string& b);

// The symbol of a device by its name and, when known, its HID usage page and usage.
std::string simboloDispositivo(const std::string& nome, std::optional<int> pagina, std::optional<int> uso);

// The rules that pick and shape each list, on the system's raw facts.
std::vector<DiscoEsterno> dischiDaVolumi(const std::vector<VolumeMontato>& volumi);
std::vector<DispositivoUSB> usbDaSistema(const std::vector<UsbDelSistema>& dispositivi);
std::vector<DispositivoBT> bluetoothDaSistema(const std::vector<BluetoothDelSistema>& dispositivi);

namespace Dispositivi {
std::vector<DiscoEsterno> dischi();
std::vector<DispositivoUSB> usb();
std::vector<DispositivoBT> bluetooth();
}  // namespace Dispositivi

}  // namespace velto
