/*
 * Lists the mounted volumes, the USB devices and the Bluetooth devices, and ejects a volume.
 * Volumes start from the mount table and are completed from sysfs, USB devices come from sysfs
 * alone, and Bluetooth devices from the JSON that busctl prints. An eject runs udisksctl and then
 * lists the volumes again, so its result rests on the mount table. The sysfs root is a parameter,
 * and an eject must be given the one its volume was listed with, or the disks would not match.
 */
#include "piattaforma/DispositiviSistema.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include <nlohmann/json.hpp>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Montaggi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Volume.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {

namespace fs = std::filesystem;

namespace {

// Also caps the output kept from udisksctl, of which only a short error message is looked at.
constexpr std::size_t limiteAttributoByte = 4096;
constexpr std::size_t limiteBluezByte = 4 * 1024 * 1024;
constexpr std::chrono::seconds attesaBusctl{5};
constexpr std::chrono::seconds attesaUdisks{30};

// A sysfs attribute without its line feed and NUL padding, UTF-8 repaired;
// nothing when missing or empty.
std::optional<std::string> attributo(const fs::path& p) {
    auto testo = leggiFileRegolare(p.string(), limiteAttributoByte, Collegamenti::segui);
    if (!testo) return std::nullopt;
    while (!testo->empty() && (testo->back() == '\n' || testo->back() == '\0' || testo->back() == ' ')) testo->pop_back();
    // The padding at the end is already gone, so this cuts at a NUL in the middle: "ab", NUL, "cd"
    // gives "ab".
    if (const auto nul = testo->find('\0'); nul != std::string::npos) testo->resize(nul);
    if (testo->empty()) return std::nullopt;
    return riparaUtf8(*testo);
}

// A path that cannot be resolved comes back as given; the caller's own check of existence then
// decides.
fs::path reale(const fs::path& p) {
    std::error_code e;
    const fs::path r = fs::canonical(p, e);
    return e ? p : r;
}

// Expects a resolved sysfs path, which spells out the buses a disk hangs from. The first match
// wins, so a disk behind USB is "USB" whatever follows in its path; with no match the text is
// empty.
std::string protocolloDalPercorso(const std::string& percorso) {
    if (percorso.find("/usb") != std::string::npos) return "USB";
    if (percorso.find("/nvme") != std::string::npos) return "NVMe";
    if (percorso.find("/mmc") != std::string::npos) return "SD";
    if (percorso.find("/ata") != std::string::npos) return "SATA";
    return "";
}

// The slash test keeps "/media2/x" from passing as a child of "/media". The folder itself is not
// under itself, and `cartella` must come without a final slash.
bool sotto(const std::string& percorso, const fs::path& cartella) {
    const std::string c = cartella.string();
    return percorso.size() > c.size() && percorso.starts_with(c) && percorso[c.size()] == '/';
}

// Without a sysfs entry for the device, `v` keeps what the caller put in it.
void completaDalSys(VolumeMontato& v, const fs::path& radiceSys) {
    std::string nome = fs::path(v.dispositivo).filename().string();
    std::error_code e;
    // sysfs lists kernel names, so a link such as /dev/mapper/x has to be followed to its target,
    // for example dm-0.
    if (const fs::path r = fs::canonical(v.dispositivo, e); !e) nome = r.filename().string();
    // Entries of class/block are links. Only in the resolved path is a partition's parent its
    // disk: block/sda/sda1 leads to sda.
    const fs::path voce = reale(radiceSys / "class/block" / nome);
    std::error_code ee;
    if (!fs::exists(voce, ee)) return;
    const fs::path disco = fs::exists(voce / "partition", ee) ? voce.parent_path() : voce;
    v.disco = "/dev/" + disco.filename().string();
    // A missing attribute has no value and compares unequal to "1", so it counts as not removable.
    v.rimovibile = attributo(disco / "removable") == "1";
    v.immagine = disco.filename().string().starts_with("loop") || fs::exists(disco / "loop", ee);
    v.protocollo = protocolloDalPercorso(disco.string());
    // Internal is what remains: a SATA disk with removable 0 is internal, the same disk behind USB
    // is not.
    v.interno = !(v.rimovibile || v.immagine || v.protocollo == "USB");
}

}  // namespace

std::vector<VolumeMontato> volumiMontati(const fs::path& radiceSys) {
    const auto cartelleVolumi = luoghi().cartelleVolumi();
    std::vector<VolumeMontato> r;
    for (const Montaggio& m : montaggi()) {
        // Leaves out mounts with no device node as their source, such as proc, tmpfs and network
        // shares.
        if (!m.sorgente.starts_with("/dev/")) continue;
        VolumeMontato v;
        v.punto = m.punto;
        v.dispositivo = m.sorgente;
        v.disco = m.sorgente;
        v.radice = m.punto == "/";
        v.locale = montaggioLocale(m);
        completaDalSys(v, radiceSys);
        // Has to come after completaDalSys, which sets `rimovibile` and `protocollo`. A fixed disk
        // is still browsable when mounted inside one of the volume folders.
        v.sfogliabile = v.rimovibile || v.protocollo == "USB" ||
                        std::any_of(cartelleVolumi.begin(), cartelleVolumi.end(),
                                    [&](const fs::path& c) { return sotto(m.punto, c); });
        if (const auto spazio = spazioVolume(m.punto)) {
            v.libero = spazio->disponibile;
            v.totale = spazio->totale;
        }
        // A later mount over the same point hides the earlier one.
        std::erase_if(r, [&](const VolumeMontato& a) { return a.punto == v.punto; });
        r.push_back(std::move(v));
    }
    return r;
}

std::vector<UsbDelSistema> dispositiviUsb(const fs::path& radiceSys) {
    std::vector<UsbDelSistema> r;
    std::error_code e;
    // With the error code nothing is thrown here: a missing folder gives an empty list, and a
    // failure midway keeps the devices already read.
    for (fs::directory_iterator it(radiceSys / "bus/usb/devices", e), fine; !e && it != fine; it.increment(e)) {
        const std::string nome = it->path().filename().string();
        if (nome.find(':') != std::string::npos) continue;   // an interface of a device, not a device
        UsbDelSistema u;
        u.id = nome;
        if (const auto classe = attributo(it->path() / "bDeviceClass")) {
            try {
                std::size_t usati = 0;
                // The attribute is hexadecimal: "09" gives 9 and "e0" gives 224. The whole text
                // must be consumed, so "9x" leaves `classe` unset, as does text that makes stoi
                // throw.
                const int c = std::stoi(*classe, &usati, 16);
                if (usati == classe->size()) u.classe = c;
            } catch (const std::exception&) {
            }
        }
        u.prodotto = attributo(it->path() / "product");
        u.marca = attributo(it->path() / "manufacturer");
        r.push_back(std::move(u));
    }
    // Directory order is unspecified, so sorting keeps the list the same between calls. The order
    // is that of text: "1-10" comes before "1-2".
    std::sort(r.begin(), r.end(), [](const UsbDelSistema& a, const UsbDelSistema& b) { return a.id < b.id; });
    return r;
}

// Expects the reply of GetManagedObjects: the first element of "data" maps object paths to
// interfaces, and those to properties. Any other shape gives an empty list, and an object without
// the Device1 interface or a text address is skipped.
std::vector<BluetoothDelSistema> leggiOggettiBluez(const std::string& testo) {
    const auto json = jsonLimitato(testo);
    std::vector<BluetoothDelSistema> r;
    if (!json.is_object() || !json.contains("data") || !json["data"].is_array() || json["data"].empty()) return r;
    const auto& oggetti = json["data"][0];
    if (!oggetti.is_object()) return r;
    // Each property is {"type": …, "data": …}.
    const auto valore = [](const nlohmann::json& proprieta, const char* nome) -> const nlohmann::json* {
        // The key is checked before it is used because operator[] on a const json must not be
        // given a missing one. The pointer returned looks into `json` and lives no longer than it.
        if (!proprieta.is_object() || !proprieta.contains(nome)) return nullptr;
        const auto& p = proprieta[nome];
        return p.is_object() && p.contains("data") ? &p["data"] : nullptr;
    };
    for (const auto& [percorso, interfacce] : oggetti.items()) {
        if (!interfacce.is_object() || !interfacce.contains("org.bluez.Device1")) continue;
        const auto& d = interfacce["org.bluez.Device1"];
        const auto* indirizzo = valore(d, "Address");
        if (!indirizzo || !indirizzo->is_string()) continue;
        BluetoothDelSistema b;
        b.indirizzo = indirizzo->get<std::string>();
        // "Name" is tried first; "Alias" serves only when that is missing or empty.
        for (const char* campo : {"Name", "Alias"})
            if (const auto* n = valore(d, campo); n && n->is_string() && !b.nome && !n->get<std::string>().empty())
                b.nome = riparaUtf8(n->get<std::string>());
        if (const auto* c = valore(d, "Connected"); c && c->is_boolean()) b.connesso = c->get<bool>();
        if (const auto* c = valore(d, "Class"); c && c->is_number_unsigned()) b.classe = c->get<std::uint32_t>();
        if (const auto* i = valore(d, "Icon"); i && i->is_string()) b.icona = i->get<std::string>();
        if (interfacce.contains("org.bluez.Battery1"))
            if (const auto* p = valore(interfacce["org.bluez.Battery1"], "Percentage"); p && p->is_number_integer())
                b.batteria = p->get<int>();
        r.push_back(std::move(b));
    }
    return r;
}

// An empty list may mean no devices, no busctl or a call that failed: the caller cannot tell them
// apart.
std::vector<BluetoothDelSistema> dispositiviBluetooth() {
    const fs::path busctl = luoghi().diSistema("/usr/bin/busctl");
    std::error_code e;
    if (!fs::exists(busctl, e)) return {};
    RichiestaProcesso richiesta;
    richiesta.eseguibile = busctl;
    richiesta.argomenti = {"--system", "--json=short", "call", "org.bluez", "/",
                           "org.freedesktop.DBus.ObjectManager", "GetManagedObjects"};
    richiesta.erroreInUscita = false;
    richiesta.limite = attesaBusctl;
    richiesta.massimoByte = limiteBluezByte;
    const EsitoProcesso esito = eseguiProcesso(richiesta);
    // Output cut at the limit is dropped whole, since JSON without its end cannot be parsed.
    if (!esito.avviato || esito.segnale || esito.stato != 0 || esito.troncato) return {};
    return leggiOggettiBluez(esito.uscita);
}

// Works on the wording of the message, lowercased; the first match wins. "notauthorized" catches
// the error's name written as one word, "not authorized" the same in prose.
EsitoEspulsione esitoDaErroreUdisks(const std::string& errore) {
    const std::string t = minuscolo(errore);
    if (t.find("busy") != std::string::npos) return EsitoEspulsione::occupato;
    if (t.find("not mounted") != std::string::npos) return EsitoEspulsione::giaSmontato;
    if (t.find("not authorized") != std::string::npos || t.find("notauthorized") != std::string::npos ||
        t.find("permission denied") != std::string::npos)
        return EsitoEspulsione::nonPermesso;
    return EsitoEspulsione::altro;
}

// Unmounts every device of the disk, checks that none is still mounted, and only then detaches the
// disk. A failure midway returns at once and leaves the partitions already unmounted as they are.
EsitoEspulsione espelliVolume(const VolumeMontato& volume, const fs::path& radiceSys) {
    const fs::path udisksctl = luoghi().diSistema("/usr/bin/udisksctl");
    const auto esegui = [&](std::vector<std::string> argomenti) {
        RichiestaProcesso richiesta;
        richiesta.eseguibile = udisksctl;
        richiesta.argomenti = std::move(argomenti);
        richiesta.limite = attesaUdisks;
        richiesta.massimoByte = limiteAttributoByte;
        return eseguiProcesso(richiesta);
    };
    const auto riuscito = [](const EsitoProcesso& e) { return e.avviato && !e.segnale && e.stato == 0; };
    // Every device of this disk that is mounted now, the chosen one first:
    // a disk is unplugged whole, so one eject unmounts all its partitions.
    const auto delDisco = [&] {
        std::vector<std::string> r;
        for (const VolumeMontato& v : volumiMontati(radiceSys))
            if ((v.disco == volume.disco || v.dispositivo == volume.dispositivo) &&
                std::find(r.begin(), r.end(), v.dispositivo) == r.end())
                r.push_back(v.dispositivo);
        return r;
    };
    // The chosen device is put in without looking whether it is still mounted; if it is not,
    // udisksctl says so and the loop goes on. With sdb1 chosen and sdb2 mounted too, the list is
    // sdb1, sdb2.
    std::vector<std::string> dispositivi{volume.dispositivo};
    for (std::string& d : delDisco())
        if (d != volume.dispositivo) dispositivi.push_back(std::move(d));
    for (const std::string& d : dispositivi) {
        const EsitoProcesso smonta = esegui({"unmount", "--no-user-interaction", "-b", d});
        // A tool that did not start has left no message to interpret, and the other devices would
        // fare no better.
        if (!smonta.avviato) return EsitoEspulsione::altro;
        if (riuscito(smonta)) continue;
        // A partition found unmounted meanwhile is no failure: the read-back below decides.
        if (const EsitoEspulsione e = esitoDaErroreUdisks(smonta.uscita); e != EsitoEspulsione::giaSmontato) return e;
    }
    // What the kernel lists afterwards decides, not what udisksctl answered.
    if (!delDisco().empty()) return EsitoEspulsione::ancoraMontato;
    // Both commands take the whole disk, not the partition. A loop device has no power to cut, so
    // its image is detached instead. If this step fails the volumes are already unmounted, hence a
    // result of its own, `nonSpento`.
    const EsitoProcesso spegni = volume.immagine ? esegui({"loop-delete", "--no-user-interaction", "-b", volume.disco})
                                                 : esegui({"power-off", "--no-user-interaction", "-b", volume.disco});
    return riuscito(spegni) ? EsitoEspulsione::fatta : EsitoEspulsione::nonSpento;
}

}  // namespace velto
