#include "piattaforma/Impostazioni.h"

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t massimoBytePlist = 16u << 20;
constexpr double secondiDal1970Al2001 = 978307200.0;
bool soloLetturaProcesso = false;

ValoreImpostazione daPlist(plist_t n);

ValoreImpostazione daDizionario(plist_t n) {
    MappaImpostazioni m;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(n, &it);
    for (;;) {
        char* chiave = nullptr;
        plist_t v = nullptr;
        plist_dict_next_item(n, it, &chiave, &v);
        if (!chiave) break;
        if (v) m.emplace(chiave, daPlist(v));
        free(chiave);
    }
    free(it);
    return {m};
}

ValoreImpostazione daPlist(plist_t n) {
    switch (plist_get_node_type(n)) {
    case PLIST_BOOLEAN: { uint8_t b = 0; plist_get_bool_val(n, &b); return {b != 0}; }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits, negative ones in two's complement.
        uint64_t u = 0;
        plist_get_uint_val(n, &u);
        return {static_cast<std::int64_t>(u)};
    }
    case PLIST_REAL: { double d = 0; plist_get_real_val(n, &d); return {d}; }
    case PLIST_STRING: { char* s = nullptr; plist_get_string_val(n, &s); std::string t = s ? s : ""; free(s); return {t}; }
    case PLIST_DATE: { int32_t sec = 0, usec = 0; plist_get_date_val(n, &sec, &usec);
        return {DataImpostazione{sec + usec / 1e6 + secondiDal1970Al2001}}; }
    case PLIST_DATA: { char* d = nullptr; uint64_t len = 0; plist_get_data_val(n, &d, &len);
        DatiImpostazione v(d, d + len); free(d); return {v}; }
    case PLIST_ARRAY: {
        ListaImpostazioni l;
        for (uint32_t i = 0; i < plist_array_get_size(n); ++i) l.push_back(daPlist(plist_array_get_item(n, i)));
        return {l};
    }
    case PLIST_DICT: return daDizionario(n);
    default: return {std::string()};
    }
}

plist_t versoPlist(const ValoreImpostazione& v) {
    return std::visit([](const auto& x) -> plist_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return plist_new_bool(x);
        else if constexpr (std::is_same_v<T, std::int64_t>) return plist_new_uint(static_cast<uint64_t>(x));
        else if constexpr (std::is_same_v<T, double>) return plist_new_real(x);
        else if constexpr (std::is_same_v<T, std::string>) return plist_new_string(x.c_str());
        else if constexpr (std::is_same_v<T, DataImpostazione>) {
            const double dal2001 = x.secondi - secondiDal1970Al2001;
            const double intero = std::floor(dal2001);
            return plist_new_date(static_cast<int32_t>(intero), static_cast<int32_t>((dal2001 - intero) * 1e6));
        } else if constexpr (std::is_same_v<T, DatiImpostazione>)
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

bool leggiTuttoIlFile(const fs::path& file, std::string& byte) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool adatto = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        static_cast<std::size_t>(st.st_size) <= massimoBytePlist;
    char buffer[65536];
    ssize_t n = 0;
    while (adatto && (n = read(fd, buffer, sizeof buffer)) > 0) byte.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return adatto && n == 0;
}

bool finitoInRange(double d) {
    return std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18;
}

}  // namespace

std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte) {
    if (byte.empty() || byte.size() > massimoBytePlist) return std::nullopt;
    plist_t radice = nullptr;
    plist_from_memory(byte.data(), static_cast<uint32_t>(byte.size()), &radice);
    if (!radice) return std::nullopt;
    ValoreImpostazione v = daPlist(radice);
    plist_free(radice);
    return v;
}

std::optional<ValoreImpostazione> leggiPlist(const fs::path& file) {
    std::string byte;
    if (!leggiTuttoIlFile(file, byte)) return std::nullopt;
    return leggiPlistDaByte(byte);
}

bool scriviPlistAtomico(const fs::path& file, const ValoreImpostazione& radice) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    plist_t p = versoPlist(radice);
    char* byte = nullptr;
    uint32_t lunghezza = 0;
    plist_to_bin(p, &byte, &lunghezza);
    plist_free(p);
    if (!byte) return false;
    std::string temporaneo = file.string() + ".XXXXXX";
    const int fd = mkostemp(temporaneo.data(), O_CLOEXEC);
    bool riuscito = fd >= 0;
    for (uint32_t scritti = 0; riuscito && scritti < lunghezza;) {
        const ssize_t n = write(fd, byte + scritti, lunghezza - scritti);
        if (n <= 0) riuscito = false; else scritti += static_cast<uint32_t>(n);
    }
    plist_to_bin_free(byte);
    if (fd >= 0) {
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
    return condivisePerProcesso().imposta(std::make_shared<Impostazioni>(file, soloLetturaProcesso));
}

void Impostazioni::ripristinaCondivise(std::shared_ptr<Impostazioni> precedenti) {
    condivisePerProcesso().imposta(std::move(precedenti));
}

Impostazioni& Impostazioni::globali() {
    static Impostazioni i(luoghi().preferenzeGlobali(), true);
    return i;
}

void Impostazioni::soloLetturaNelProcesso() { soloLetturaProcesso = true; }

void Impostazioni::ricarica() {
    auto letto = leggiPlist(file_);
    std::lock_guard g(bloccoDati_);
    if (letto && std::holds_alternative<MappaImpostazioni>(letto->valore))
        dati_ = std::get<MappaImpostazioni>(std::move(letto->valore));
    else
        dati_.clear();
}

std::optional<ValoreImpostazione> Impostazioni::leggi(const std::string& chiave) const {
    std::lock_guard g(bloccoDati_);
    const auto it = dati_.find(chiave);
    if (it == dati_.end()) return std::nullopt;
    return it->second;
}

template <class T>
static std::optional<T> come(const std::optional<ValoreImpostazione>& v) {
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
    if (auto d = come<double>(v); d && finitoInRange(*d) && std::floor(*d) == *d) return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

std::optional<double> Impostazioni::reale(const std::string& k) const {
    const auto v = leggi(k);
    if (auto d = come<double>(v)) return d;
    if (auto i = come<std::int64_t>(v)) return static_cast<double>(*i);
    return std::nullopt;
}

void Impostazioni::scrivi(const std::string& chiave, ValoreImpostazione valore) {
    {
        std::lock_guard g(bloccoDati_);
        const auto it = dati_.find(chiave);
        if (it != dati_.end() && it->second == valore) return;
        dati_[chiave] = std::move(valore);
        salva();
    }
    avvisa(chiave);
}

void Impostazioni::rimuovi(const std::string& chiave) {
    {
        std::lock_guard g(bloccoDati_);
        if (dati_.erase(chiave) == 0) return;
        salva();
    }
    avvisa(chiave);
}

void Impostazioni::salva() {
    if (soloLettura_) return;
    ultimaScrittura_ = scriviPlistAtomico(file_, ValoreImpostazione{dati_});
}

bool Impostazioni::ultimaScritturaRiuscita() const {
    std::lock_guard g(bloccoDati_);
    return ultimaScrittura_;
}

int Impostazioni::osserva(Osservatore o) {
    std::lock_guard g(bloccoOsservatori_);
    osservatori_.emplace(prossimoGettone_, std::move(o));
    return prossimoGettone_++;
}

void Impostazioni::smettiDiOsservare(int gettone) {
    std::lock_guard g(bloccoOsservatori_);
    osservatori_.erase(gettone);
}

void Impostazioni::avvisa(const std::string& chiave) {
    std::vector<Osservatore> daChiamare;
    {
        std::lock_guard g(bloccoOsservatori_);
        for (const auto& [_, o] : osservatori_) daChiamare.push_back(o);
    }
    for (const auto& o : daChiamare) o(chiave);
}

}  // namespace velto
