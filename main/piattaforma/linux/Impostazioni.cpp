/*
 * Keeps a key/value settings store backed by a property list file, and converts between plist
 * bytes and the value type. Bytes pass size and structure checks before libplist parses them, and
 * a refusal carries its reason. To change a writable store, the code takes a file lock, reads the
 * file again, applies the change to that fresh content and replaces the file through a temporary
 * one. bloccoDati_ guards the data in memory; observers are called after it is released, on the
 * thread that made the change.
 */
#include "piattaforma/Impostazioni.h"

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "piattaforma/LimitiLettura.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PlistIllegibile.h"
#include "piattaforma/linux/ControlloPlist.h"
#include "piattaforma/linux/FileImpostazioni.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// 31 years with 8 leap days make 11323 days of 86400 seconds.
constexpr double secondiDal1970Al2001 = 978307200.0;
bool soloLetturaProcesso = false;

ValoreImpostazione daPlist(plist_t n, bool& leggibile);

// libplist 2.2 hands dates in and out through a 32-bit count of seconds since
// 2001 (1933 to 2069), although it keeps and encodes the full value. Dates
// outside that window travel through the library's own XML text, which is
// exact to the second; dates outside years 1 to 9999 cannot be written at all.
constexpr double primaDataScrivibile = -62135596800.0;   // 0001-01-01T00:00:00Z, seconds since 1970
constexpr double ultimaDataScrivibile = 253402300799.0;  // 9999-12-31T23:59:59Z

bool dataNelCampo32Bit(double dal2001) {
    // Both ends are left out because the library's saturating cast yields exactly these values,
    // and dataDaPlist takes them as the sign of a date outside the window.
    return dal2001 > static_cast<double>(INT32_MIN) && dal2001 < static_cast<double>(INT32_MAX);
}

std::int64_t giorniDalCivile(std::int64_t anno, unsigned mese, unsigned giorno) {
    using namespace std::chrono;
    // Days since 1970-01-01, negative before it; 2001-01-01 gives 11323. A day past the end of its
    // month, such as 31 April, runs on into the next one and counts as 1 May.
    return sys_days(year(static_cast<int>(anno)) / month(mese) / day(giorno)).time_since_epoch().count();
}

std::optional<double> dataDaXml(plist_t n) {
    char* xml = nullptr;
    uint32_t lunghezza = 0;
    plist_to_xml(n, &xml, &lunghezza);
    if (!xml) return std::nullopt;
    const std::string testo(xml, lunghezza);
    free(xml);
    const auto inizio = testo.find("<date>");
    if (inizio == std::string::npos) return std::nullopt;
    int anno = 0;
    unsigned mese = 0, giorno = 0, ora = 0, minuto = 0, secondo = 0;
    // All six fields must convert, which rules out a cut or foreign text; the 6 added to the
    // position steps over the tag. A leap second of 60 is accepted and counts as the first second
    // of the next minute.
    if (std::sscanf(testo.c_str() + inizio + 6, "%d-%u-%uT%u:%u:%uZ", &anno, &mese, &giorno, &ora, &minuto,
                    &secondo) != 6 ||
        anno < 1 || anno > 9999 || mese < 1 || mese > 12 || giorno < 1 || giorno > 31 || ora > 23 || minuto > 59 ||
        secondo > 60)
        return std::nullopt;
    return static_cast<double>(giorniDalCivile(anno, mese, giorno) * 86400 + ora * 3600 + minuto * 60 + secondo);
}

plist_t dataVersoXml(double secondi1970) {
    using namespace std::chrono;
    const auto intero = static_cast<std::int64_t>(std::floor(secondi1970));
    // Rounded down rather than towards zero, so a moment before 1970 stays in its own day: -1
    // gives day -1 and a rest of 86399, printed as 1969-12-31T23:59:59.
    const auto giorni = static_cast<std::int64_t>(std::floor(static_cast<double>(intero) / 86400.0));
    const year_month_day civile{sys_days(days(giorni))};
    const std::int64_t resto = intero - giorni * 86400;
    char testo[160];
    std::snprintf(testo, sizeof testo, "<plist version=\"1.0\"><date>%04d-%02u-%02uT%02lld:%02lld:%02lldZ</date></plist>",
                  static_cast<int>(civile.year()), static_cast<unsigned>(civile.month()),
                  static_cast<unsigned>(civile.day()), static_cast<long long>(resto / 3600),
                  static_cast<long long>(resto / 60 % 60), static_cast<long long>(resto % 60));
    plist_t n = nullptr;
    plist_from_xml(testo, static_cast<uint32_t>(std::strlen(testo)), &n);
    return n;
}

ValoreImpostazione dataDaPlist(plist_t n) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(n, &sec, &usec);
    // The library's cast saturates outside its window: the whole value is in the XML.
    if (sec == INT32_MIN || sec == INT32_MAX) {
        if (const auto d = dataDaXml(n)) return {DataImpostazione{*d}};
        // A date that cannot be recovered becomes an empty text, and the rest of the list stays
        // readable.
        return {std::string()};
    }
    // 10 seconds and 500000 microseconds after the start of 2001 give 978307210.5.
    return {DataImpostazione{sec + usec / 1e6 + secondiDal1970Al2001}};
}

plist_t dataVersoPlist(const DataImpostazione& x) {
    const double dal2001 = x.secondi - secondiDal1970Al2001;
    if (!dataNelCampo32Bit(dal2001)) return dataVersoXml(x.secondi);
    // Rounding down keeps the microseconds from going negative before 2001: -0.25 is split into -1
    // second and 750000 microseconds.
    const double intero = std::floor(dal2001);
    return plist_new_date(static_cast<int32_t>(intero), static_cast<int32_t>((dal2001 - intero) * 1e6));
}

// Every date inside a value lies where a plist can carry it.
bool dateScrivibili(const ValoreImpostazione& v) {
    return std::visit([](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, DataImpostazione>)
            return std::isfinite(x.secondi) && x.secondi >= primaDataScrivibile && x.secondi <= ultimaDataScrivibile;
        else if constexpr (std::is_same_v<T, ListaImpostazioni>)
            return std::all_of(x.begin(), x.end(), [](const auto& e) { return dateScrivibili(e); });
        else if constexpr (std::is_same_v<T, MappaImpostazioni>)
            return std::all_of(x.begin(), x.end(), [](const auto& e) { return dateScrivibili(e.second); });
        else
            return true;
    }, v.valore);
}

// The conversion recurses once per level, which the check before libplist
// bounds by annidamentoMassimo; every level is moved into its parent, never
// copied. A text with a NUL inside cannot travel as a key or a C string, so it
// makes the whole list unreadable (`leggibile` turns false).
ValoreImpostazione daDizionario(plist_t n, bool& leggibile) {
    MappaImpostazioni m;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(n, &it);
    // Ends early once a nested value has turned the flag false; leggiEntro then throws away what
    // was gathered.
    while (leggibile) {
        char* chiave = nullptr;
        plist_t v = nullptr;
        plist_dict_next_item(n, it, &chiave, &v);
        if (!chiave) break;
        // The library hands over the key as a copy and the iterator as the caller's memory, so
        // both are freed here, while the node still belongs to the tree.
        if (v) m.emplace(chiave, daPlist(v, leggibile));
        free(chiave);
    }
    free(it);
    return {std::move(m)};
}

ValoreImpostazione testoDaPlist(plist_t n, bool& leggibile) {
    uint64_t lunghezza = 0;
    const char* s = plist_get_string_ptr(n, &lunghezza);
    std::string t(s ? s : "", s ? lunghezza : 0);
    // The text was built from its stated length, so a NUL inside is still there to be found; a
    // plain C string copy would have ended at it unnoticed.
    if (t.find('\0') != std::string::npos) leggibile = false;
    return {std::move(t)};
}

ValoreImpostazione daPlist(plist_t n, bool& leggibile) {
    switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: { uint8_t b = 0; plist_get_bool_val(n, &b); return {b != 0}; }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits, negative ones in two's complement.
        uint64_t u = 0;
        plist_get_uint_val(n, &u);
        // 18446744073709551615 comes back as -1; versoPlist makes the opposite cast, so negative
        // numbers survive a round trip.
        return {static_cast<std::int64_t>(u)};
    }
    case PLIST_REAL: { double d = 0; plist_get_real_val(n, &d); return {d}; }
    case PLIST_STRING: return testoDaPlist(n, leggibile);
    case PLIST_DATE: return dataDaPlist(n);
    case PLIST_DATA: {
        uint64_t len = 0;
        const auto* d = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(n, &len));
        return {d ? DatiImpostazione(d, d + len) : DatiImpostazione{}};
    }
    case PLIST_ARRAY: {
        ListaImpostazioni l;
        const uint32_t quanti = plist_array_get_size(n);
        l.reserve(quanti);
        // The flag is tested before each element, so conversion stops at the first unreadable one.
        for (uint32_t i = 0; i < quanti && leggibile; ++i) l.push_back(daPlist(plist_array_get_item(n, i), leggibile));
        return {std::move(l)};
    }
    case PLIST_DICT: return daDizionario(n, leggibile);
    // Node kinds with no counterpart in the value type, such as a UID, become an empty text and do
    // not turn `leggibile` false.
    default: return {std::string()};
    }
}

// Builds a new tree that the caller must free. A child added to an array or dictionary belongs to
// it from then on, so freeing the root releases everything below.
plist_t versoPlist(const ValoreImpostazione& v) {
    return std::visit([](const auto& x) -> plist_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return plist_new_bool(x);
        else if constexpr (std::is_same_v<T, std::int64_t>) return plist_new_uint(static_cast<uint64_t>(x));
        else if constexpr (std::is_same_v<T, double>) return plist_new_real(x);
        else if constexpr (std::is_same_v<T, std::string>) return plist_new_string(x.c_str());
        else if constexpr (std::is_same_v<T, DataImpostazione>)
            return dataVersoPlist(x);
        else if constexpr (std::is_same_v<T, DatiImpostazione>)
            return plist_new_data(reinterpret_cast<const char*>(x.data()), x.size());
        else if constexpr (std::is_same_v<T, ListaImpostazioni>) {
            plist_t a = plist_new_array();
            for (const auto& e : x) plist_array_append_item(a, versoPlist(e));
            return a;
        } else {
            plist_t d = plist_new_dict();
            for (const auto& [k, e] : x) plist_dict_set_item(d, k.c_str(), versoPlist(e));
            return d;
        }
    }, v.valore);
}

// The whole file, or why not: nothing there (`assente`) or nothing Velto may read whole (`file`).
std::optional<PlistIllegibile> leggiTuttoIlFile(const fs::path& file, std::string& byte) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from waiting on a FIFO that has no writer. fstat then lets only regular files through
    // to the read.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? PlistIllegibile::assente : PlistIllegibile::file;
    struct stat st {};
    const bool adatto = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        static_cast<std::size_t>(st.st_size) <= byteMassimiFilePlist;
    char buffer[65536];
    ssize_t n = 0;
    while (adatto && (n = read(fd, buffer, sizeof buffer)) > 0) byte.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    // Zero from read means the end of the file was reached. An error leaves -1, and the bytes
    // gathered until then must not be used.
    if (adatto && n == 0) return std::nullopt;
    return PlistIllegibile::file;
}

bool finitoInRange(double d) {
    // The bounds lie just inside the 64-bit limits of about 9.223e18 either way, because
    // converting a double beyond them to an integer is undefined behaviour.
    return std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18;
}

}  // namespace

MisuraPlist BilancioLettura::quota() const {
    // The next list may use what is left of the budget, but no more than the limits of a single
    // list.
    return {std::min(resto_.valori, nodiMassimiPlist), std::min(resto_.byte, byteEspansiMassimiPlist)};
}

void BilancioLettura::spendi(const MisuraPlist& letta) {
    // Capped at what is left, so the remainder stops at zero: spending 12 out of 10 leaves 0.
    resto_.valori -= std::min(letta.valori, resto_.valori);
    resto_.byte -= std::min(letta.byte, resto_.byte);
}

namespace {

// The bytes read into a value, or why not; `bilancio`, when given, bounds the
// list and pays for it.
std::optional<ValoreImpostazione> leggiEntro(const std::string& byte, std::optional<PlistIllegibile>* motivo,
                                             BilancioLettura* bilancio) {
    const auto illegibile = [motivo](PlistIllegibile perche) {
        // `motivo` may be null, for callers that only want the value.
        if (motivo) *motivo = perche;
        return std::nullopt;
    };
    // Checked on the bytes themselves, because a file can grow after fstat and leggiPlistDaByte
    // gets here without a file.
    if (byte.size() > byteMassimiFilePlist) return illegibile(PlistIllegibile::file);
    if (byte.empty()) return illegibile(PlistIllegibile::forma);
    if (bilancio) {
        MisuraPlist misura;
        if (const auto rifiuto = rifiutoPlist(byte, bilancio->quota(), &misura)) {
            // Over what remains, but within one list's own limits: the pass's budget refused it.
            const bool soloPassata = (*rifiuto == PlistIllegibile::valori || *rifiuto == PlistIllegibile::byte) &&
                                     !rifiutoPlist(byte);
            // If 100 values are left and a list holds 150, which one list alone may hold, the
            // reason becomes `passata`. A list that breaks its own limits keeps the reason first
            // given.
            return illegibile(soloPassata ? PlistIllegibile::passata : *rifiuto);
        }
        // Paid as soon as the checks accept the list, so one that libplist then fails to parse, or
        // that holds a NUL, still counts against the budget.
        bilancio->spendi(misura);
    } else if (const auto rifiuto = rifiutoPlist(byte)) {
        return illegibile(*rifiuto);
    }
    plist_t radice = nullptr;
    plist_from_memory(byte.data(), static_cast<uint32_t>(byte.size()), &radice);
    if (!radice) return illegibile(PlistIllegibile::forma);
    bool leggibile = true;
    ValoreImpostazione v = daPlist(radice, leggibile);
    // The converted value owns copies of all texts and data, so the tree can go before the flag is
    // examined.
    plist_free(radice);
    if (!leggibile) return illegibile(PlistIllegibile::nul);
    return v;
}

}  // namespace

std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte, std::optional<PlistIllegibile>* motivo) {
    return leggiEntro(byte, motivo, nullptr);
}

std::optional<ValoreImpostazione> leggiPlist(const fs::path& file, std::optional<PlistIllegibile>* motivo) {
    std::string byte;
    if (const auto perche = leggiTuttoIlFile(file, byte)) {
        if (motivo) *motivo = perche;
        return std::nullopt;
    }
    return leggiPlistDaByte(byte, motivo);
}

// Reads like the overload above but charges the list to `bilancio`. A file that cannot be read
// whole costs nothing, since the return comes before leggiEntro.
std::optional<ValoreImpostazione> leggiPlist(const fs::path& file, std::optional<PlistIllegibile>* motivo,
                                             BilancioLettura& bilancio) {
    std::string byte;
    if (const auto perche = leggiTuttoIlFile(file, byte)) {
        if (motivo) *motivo = perche;
        return std::nullopt;
    }
    return leggiEntro(byte, motivo, &bilancio);
}

std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte) { return leggiPlistDaByte(byte, nullptr); }

std::optional<ValoreImpostazione> leggiPlist(const fs::path& file) { return leggiPlist(file, nullptr); }

// Writes a temporary file and renames it over the target, so a reader finds either the old content
// or the whole new one. On false the target is as it was.
bool scriviPlistAtomico(const fs::path& file, const ValoreImpostazione& radice) {
    std::error_code ec;
    // A failure here shows up at mkostemp, which cannot create a file in a missing directory.
    fs::create_directories(file.parent_path(), ec);
    plist_t p = versoPlist(radice);
    char* byte = nullptr;
    uint32_t lunghezza = 0;
    plist_to_bin(p, &byte, &lunghezza);
    plist_free(p);
    if (!byte) return false;
    // Placed beside the target because rename cannot cross file systems; mkostemp replaces the six
    // X characters in this string, which later names the file to rename or remove.
    std::string temporaneo = file.string() + ".XXXXXX";
    const int fd = mkostemp(temporaneo.data(), O_CLOEXEC);
    bool riuscito = fd >= 0;
    // write may accept only part of the buffer, so each turn goes on from the first unwritten
    // byte. A result of zero counts as failure, or the loop could run forever.
    for (uint32_t scritti = 0; riuscito && scritti < lunghezza;) {
        const ssize_t n = write(fd, byte + scritti, lunghezza - scritti);
        if (n <= 0) riuscito = false; else scritti += static_cast<uint32_t>(n);
    }
    plist_to_bin_free(byte);
    if (fd >= 0) {
        // The content must reach the disk before the rename, or a crash could leave the final name
        // on an incomplete file.
        riuscito = riuscito && fsync(fd) == 0;
        close(fd);
        riuscito = riuscito && rename(temporaneo.c_str(), file.c_str()) == 0;
        if (!riuscito) unlink(temporaneo.c_str());
    }
    return riuscito;
}

Impostazioni::Impostazioni(fs::path file, bool soloLettura) : file_(std::move(file)), soloLettura_(soloLettura) {
    ricarica();
}

namespace {

Sostituibile<Impostazioni>& condivisePerProcesso() {
    static Sostituibile<Impostazioni> s(
        [] { return std::make_shared<Impostazioni>(luoghi().preferenze(), soloLetturaProcesso); });
    return s;
}

}  // namespace

Impostazioni& Impostazioni::condivise() { return condivisePerProcesso().attuale(); }

std::shared_ptr<Impostazioni> Impostazioni::legaCondivise(const fs::path& file) {
    // The new store is built, and its file loaded, before it is put in place. It takes the
    // read-only flag as it stands at this moment.
    return condivisePerProcesso().imposta(std::make_shared<Impostazioni>(file, soloLetturaProcesso));
}

void Impostazioni::ripristinaCondivise(std::shared_ptr<Impostazioni> precedenti) {
    condivisePerProcesso().imposta(std::move(precedenti));
}

Impostazioni& Impostazioni::globali() {
    // Opened read-only, so a change made through it alters memory and not the file.
    static Impostazioni i(luoghi().preferenzeGlobali(), true);
    return i;
}

// Has to run before the shared store is built: each store keeps its own copy of the flag from
// construction, and one that already exists stays writable.
void Impostazioni::soloLetturaNelProcesso() { soloLetturaProcesso = true; }

void Impostazioni::ricarica() {
    auto letto = leggiFileImpostazioni(file_);
    // A read-only store takes whatever the reader returned, even for an unreadable file, because
    // it must not move that file. A writable one goes on to cambia with a change that does
    // nothing, and the file is read again there under the lock.
    if (letto.stato != LetturaImpostazioni::Stato::illeggibile || soloLettura_) {
        std::lock_guard g(bloccoDati_);
        dati_ = std::move(letto.dati);
        return;
    }
    // A writer sets an unreadable file aside at once (under the lock, where
    // no other copy is halfway through it), so the person hears of it when
    // the settings load.
    cambia({}, [](MappaImpostazioni&) { return false; });
}

// Applies `modifica` to the data and, in a writable store, to the file, and tells whether the
// value under `chiave` differs afterwards. `modifica` returns whether it altered the map it was
// given. It may run twice, on two different maps, so it must not use up what it captures.
bool Impostazioni::cambia(const std::string& chiave, const std::function<bool(MappaImpostazioni&)>& modifica) {
    // Held through the file work as well, so threads sharing this store take turns and a reader
    // waits until the new data is in place.
    std::lock_guard g(bloccoDati_);
    const auto primaIt = dati_.find(chiave);
    const std::optional<ValoreImpostazione> prima =
        primaIt == dati_.end() ? std::nullopt : std::optional<ValoreImpostazione>(primaIt->second);
    if (soloLettura_) {
        modifica(dati_);
    } else {
        // Taken before the read and held to the end of this branch, so no other holder of the lock
        // can write between our read and our write. Reading afresh keeps the keys that other
        // copies have changed since the last load.
        const BloccoFileImpostazioni blocco(file_);
        auto letto = leggiFileImpostazioni(file_);
        using Stato = LetturaImpostazioni::Stato;
        // Without the lock another copy may be halfway through the file: the
        // change is kept for this run only and reported as not saved.
        if (!blocco.preso()) letto.stato = Stato::protetto;
        // Unreadable: its content is lost to us, so the last view read stands in for it.
        MappaImpostazioni base = letto.stato == Stato::illeggibile ? dati_ : std::move(letto.dati);
        if (letto.stato == Stato::illeggibile) {
            if (auto dove = mettiDaParte(file_)) messoDaParte_ = std::move(dove);
            else letto.stato = Stato::protetto;   // neither moved nor written over
        }
        // What this store still knows of a file set aside is written back at once.
        const bool daScrivere = modifica(base) || (letto.stato == Stato::illeggibile && !base.empty());
        // A protected file is left alone, so a change that needed writing counts as failed. Where
        // a writable file needs no write, the earlier result stands.
        if (letto.stato == Stato::protetto) ultimaScrittura_ = !daScrivere;
        else if (daScrivere) ultimaScrittura_ = scriviPlistAtomico(file_, ValoreImpostazione{base});
        // Changing `dati_` directly, rather than adopting `base`, preserves earlier changes that
        // were kept for this run. After a failed write `base` is still adopted: this run sees the
        // change and `ultimaScrittura_` records the failure.
        if (letto.stato == Stato::protetto && daScrivere) modifica(dati_);   // kept for this run only
        else dati_ = std::move(base);
    }
    const auto dopoIt = dati_.find(chiave);
    const std::optional<ValoreImpostazione> dopo =
        dopoIt == dati_.end() ? std::nullopt : std::optional<ValoreImpostazione>(dopoIt->second);
    // The comparison is with this store's earlier view, not with the file. If memory holds 1,
    // another copy has stored 2 and scrivi is given 2, nothing is written, yet the result is true
    // because the view moved from 1 to 2.
    return prima != dopo;
}

std::optional<ValoreImpostazione> Impostazioni::leggi(const std::string& chiave) const {
    std::lock_guard g(bloccoDati_);
    const auto it = dati_.find(chiave);
    if (it == dati_.end()) return std::nullopt;
    // Returned as a copy, because another thread may replace `dati_` once the lock is released.
    return it->second;
}

template <class T>
static std::optional<T> come(const std::optional<ValoreImpostazione>& v) {
    // The held type must match exactly: an integer 1 is not read as a boolean. intero and reale
    // accept a second type by calling this twice.
    if (v && std::holds_alternative<T>(v->valore)) return std::get<T>(v->valore);
    return std::nullopt;
}

std::optional<bool> Impostazioni::booleano(const std::string& k) const { return come<bool>(leggi(k)); }
std::optional<std::string> Impostazioni::testo(const std::string& k) const { return come<std::string>(leggi(k)); }
std::optional<DataImpostazione> Impostazioni::data(const std::string& k) const { return come<DataImpostazione>(leggi(k)); }
std::optional<ListaImpostazioni> Impostazioni::lista(const std::string& k) const { return come<ListaImpostazioni>(leggi(k)); }

std::optional<std::int64_t> Impostazioni::intero(const std::string& k) const {
    const auto v = leggi(k);
    if (auto i = come<std::int64_t>(v)) return i;
    // A real passes as an integer only when it is whole: 3.0 gives 3, while 3.5 gives nothing. The
    // range test comes before the cast it protects.
    if (auto d = come<double>(v); d && finitoInRange(*d) && std::floor(*d) == *d) return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

std::optional<double> Impostazioni::reale(const std::string& k) const {
    const auto v = leggi(k);
    if (auto d = come<double>(v)) return d;
    // Integers beyond 2^53 may be rounded to the nearest double.
    if (auto i = come<std::int64_t>(v)) return static_cast<double>(*i);
    return std::nullopt;
}

void Impostazioni::scrivi(const std::string& chiave, ValoreImpostazione valore) {
    if (!dateScrivibili(valore)) return;   // refused rather than stored wrapped
    const bool cambiato = cambia(chiave, [&](MappaImpostazioni& m) {
        const auto it = m.find(chiave);
        // Reporting no change for an equal value spares a rewrite of the file.
        if (it != m.end() && it->second == valore) return false;
        // Copied rather than moved, since cambia may call this again on another map.
        m[chiave] = valore;
        return true;
    });
    // Called once cambia has released `bloccoDati_`, so an observer can read or change the store
    // in turn.
    if (cambiato) avvisa(chiave);
}

void Impostazioni::rimuovi(const std::string& chiave) {
    // Erasing a missing key reports no change, so it causes no write of its own.
    if (cambia(chiave, [&](MappaImpostazioni& m) { return m.erase(chiave) > 0; })) avvisa(chiave);
}

bool Impostazioni::ultimaScritturaRiuscita() const {
    std::lock_guard g(bloccoDati_);
    return ultimaScrittura_;
}

std::optional<fs::path> Impostazioni::fileMessoDaParte() const {
    std::lock_guard g(bloccoDati_);
    return messoDaParte_;
}

int Impostazioni::osserva(Osservatore o) {
    std::lock_guard g(bloccoOsservatori_);
    osservatori_.emplace(prossimoGettone_, std::move(o));
    // Returns the number just stored and then advances, so a token given up is not handed to the
    // next observer.
    return prossimoGettone_++;
}

void Impostazioni::smettiDiOsservare(int gettone) {
    std::lock_guard g(bloccoOsservatori_);
    osservatori_.erase(gettone);
}

void Impostazioni::avvisa(const std::string& chiave) {
    // Copied under the lock and called after it, so an observer may add or remove observers
    // without blocking on itself. One removed in the meantime can still receive this notice.
    std::vector<Osservatore> daChiamare;
    {
        std::lock_guard g(bloccoOsservatori_);
        for (const auto& [_, o] : osservatori_) daChiamare.push_back(o);
    }
    for (const auto& o : daChiamare) o(chiave);
}

}  // namespace velto
