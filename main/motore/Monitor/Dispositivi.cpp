/*
 * Shapes raw system facts about volumes, USB and Bluetooth devices into the lists the monitor
 * shows. Each list has a function that filters and converts its input, then sorts it by displayed
 * name with the shared comparison. The three short functions at the end feed those rules with a
 * fresh system reading, so the rules themselves can be run on any given facts.
 */
#include "motore/Monitor/Dispositivi.h"

#include <algorithm>
#include <map>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "piattaforma/Minuscolo.h"

namespace velto {

namespace {

constexpr int classeHub = 9;
constexpr int classeBillboard = 17;
constexpr std::uint32_t classePrincipaleAudio = 4;
constexpr int paginaDesktopGenerico = 1;
constexpr int usoMouse = 2, usoJoystick = 4, usoGamepad = 5, usoTastiera = 6;

bool contiene(const std::string& testo, const char* parte) { return testo.find(parte) != std::string::npos; }

// "aa:bb:…" → "aa-bb-…".
std::string chiaveIndirizzo(const std::string& indirizzo) {
    std::string k = minuscolo(indirizzo);
    std::replace(k.begin(), k.end(), ':', '-');
    return k;
}

// The freedesktop icon names BlueZ gives stand in for the HID usage.
std::optional<int> usoDaIcona(const std::string& icona) {
    // Any other icon gives no usage, and the symbol then depends on the name alone.
    if (icona == "input-mouse") return usoMouse;
    if (icona == "input-keyboard") return usoTastiera;
    if (icona == "input-gaming") return usoGamepad;
    return std::nullopt;
}

// The sort is stable, so entries whose names tie keep the order in which they were built.
template <typename T>
void ordinaPerNome(std::vector<T>& v) {
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return primaNelNome(a.nome, b.nome); });
}

}  // namespace

// Each thread builds its collator once, on its first comparison, and reuses it. Numeric collation
// puts "Disco 2" before "Disco 10", and secondary strength ignores case, so "usb" and "USB" tie.
// If ICU can't supply a collator or a comparison fails, plain byte order decides.
bool primaNelNome(const std::string& a, const std::string& b) {
    thread_local const std::unique_ptr<icu::Collator> collatore = [] {
        UErrorCode e = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("it"), e));
        if (U_FAILURE(e)) return std::unique_ptr<icu::Collator>();
        c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, e);
        c->setStrength(icu::Collator::SECONDARY);
        return c;
    }();
    if (!collatore) return a < b;
    UErrorCode e = U_ZERO_ERROR;
    const auto r = collatore->compareUTF8(a, b, e);
    return U_FAILURE(e) ? a < b : r == UCOL_LESS;
}

// The first match wins, so the order of the tests matters: "Keyboard and Mouse" gets the mouse
// symbol. Each usage number counts only together with the generic desktop page; an absent page or
// usage simply doesn't match, leaving the name to decide.
std::string simboloDispositivo(const std::string& nome, std::optional<int> pagina, std::optional<int> uso) {
    const std::string n = minuscolo(nome);
    const bool desktop = pagina == paginaDesktopGenerico;
    if (contiene(n, "trackpad")) return "rectangle.and.hand.point.up.left";
    if (contiene(n, "mouse") || contiene(n, "mx master") || (desktop && uso == usoMouse)) return "computermouse";
    if (contiene(n, "keyboard") || contiene(n, "tastiera") || (desktop && uso == usoTastiera)) return "keyboard";
    if (contiene(n, "airpods")) return "airpodspro";
    if (contiene(n, "controller") || contiene(n, "gamepad") || (desktop && (uso == usoJoystick || uso == usoGamepad)))
        return "gamecontroller";
    return "dot.radiowaves.left.and.right";
}

std::vector<DiscoEsterno> dischiDaVolumi(const std::vector<VolumeMontato>& volumi) {
    std::vector<DiscoEsterno> r;
    for (const VolumeMontato& v : volumi) {
        if (v.radice || !v.locale || !v.sfogliabile) continue;
        if (v.punto.starts_with("/System/Volumes")) continue;
        // Only disks that are both internal and fixed are dropped; removable media in an internal
        // reader stays in the list.
        if (v.interno && !v.rimovibile) continue;
        DiscoEsterno d;
        d.id = v.punto;
        d.nome = std::filesystem::path(v.punto).filename().string();
        // A mount path that ends in a slash has no last component, so the whole path serves as the
        // name.
        if (d.nome.empty()) d.nome = v.punto;
        d.url = "file://" + v.punto;
        d.libero = v.libero;
        d.totale = v.totale;
        d.tipo = v.immagine ? "Immagine disco" : !v.protocollo.empty() ? v.protocollo : "Disco esterno";
        d.dispositivo = v.dispositivo;
        d.disco = v.disco;
        d.immagine = v.immagine;
        r.push_back(std::move(d));
    }
    ordinaPerNome(r);
    return r;
}

std::vector<DispositivoUSB> usbDaSistema(const std::vector<UsbDelSistema>& dispositivi) {
    std::vector<DispositivoUSB> r;
    for (const UsbDelSistema& u : dispositivi) {
        if (u.classe == classeHub || u.classe == classeBillboard) continue;
        if (!u.prodotto) continue;
        // Hubs that don't declare the hub class are recognised by name, as with "USB2.0 Hub".
        if (contiene(minuscolo(*u.prodotto), "hub")) continue;
        // One row per product name: of two identical sticks only the first is kept, with its id
        // and brand.
        if (std::any_of(r.begin(), r.end(), [&](const DispositivoUSB& a) { return a.nome == *u.prodotto; })) continue;
        r.push_back({u.id, *u.prodotto, u.marca});
    }
    ordinaPerNome(r);
    return r;
}

// Only connected devices; the battery counts only between 1 and 100.
std::vector<DispositivoBT> bluetoothDaSistema(const std::vector<BluetoothDelSistema>& dispositivi) {
    // Keyed by normalised address, so the first connected entry for an address wins. The map also
    // hands devices over in address order, which the stable sort keeps among equal names.
    std::map<std::string, DispositivoBT> perChiave;
    for (const BluetoothDelSistema& b : dispositivi) {
        if (!b.connesso || b.indirizzo.empty()) continue;
        const std::string chiave = chiaveIndirizzo(b.indirizzo);
        if (perChiave.contains(chiave)) continue;
        DispositivoBT d;
        d.id = chiave;
        d.nome = b.nome.value_or(b.indirizzo);
        // A value such as 0 or 101 leaves the battery absent, but the device is still listed.
        if (b.batteria && *b.batteria >= 1 && *b.batteria <= 100) d.batteria = b.batteria;
        // The major device class sits in bits 8 to 12: 0x240404 shifted right by 8 is 0x2404, and
        // masked with 0x1f gives 4, audio.
        const bool audio = b.classe && ((*b.classe >> 8) & 0x1f) == classePrincipaleAudio;
        if (audio || b.icona.starts_with("audio-"))
            d.simbolo = contiene(d.nome, "AirPods") ? "airpodspro" : "headphones";
        else
            d.simbolo = simboloDispositivo(d.nome, usoDaIcona(b.icona) ? std::optional(paginaDesktopGenerico) : std::nullopt,
                                           usoDaIcona(b.icona));
        perChiave.emplace(chiave, std::move(d));
    }
    std::vector<DispositivoBT> r;
    for (auto& [chiave, d] : perChiave) r.push_back(std::move(d));
    ordinaPerNome(r);
    return r;
}

namespace Dispositivi {

std::vector<DiscoEsterno> dischi() { return dischiDaVolumi(volumiMontati()); }
std::vector<DispositivoUSB> usb() { return usbDaSistema(dispositiviUsb()); }
std::vector<DispositivoBT> bluetooth() { return bluetoothDaSistema(dispositiviBluetooth()); }

}  // namespace Dispositivi

}  // namespace velto
