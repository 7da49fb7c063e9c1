/*
 * Carries fingerprints across runs through two tables: carica fills vecchie_ from the disk, while
 * cerca and ricorda gather in usate_ what the present run needs. Since salva writes usate_ alone,
 * an entry that was neither looked up nor added drops out of the file. The order is load, then
 * lookups and additions, then save. On the disk come 8 bytes of signature, a 64-bit row count and
 * fixed-size rows, in the machine's own byte order.
 */
#include "motore/Analisi/Sorgenti/ImpronteDoppioni.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "motore/Analisi/LimitiAnalisi.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

constexpr char firma[8] = {'V', 'E', 'L', 'T', 'O', 'D', 'P', '1'};
constexpr std::size_t cifre = 64;   // a SHA-256 in hexadecimal

// One file on the disk: its key and both fingerprints, all zeros when not known.
struct Riga {
    std::uint64_t dispositivo;
    std::uint64_t inode;
    std::int64_t dimensione;
    std::int64_t modificaNs;
    std::int64_t statoNs;
    char estremi[cifre];
    char intera[cifre];
};
// Five fields of 8 bytes and two of 64 characters give 168 with no padding, so rows can be copied
// as raw bytes. Swapping fields would still pass this check, so a new layout needs a new signature
// too.
static_assert(sizeof(Riga) == 168);
constexpr std::size_t testaByte = sizeof firma + sizeof(std::uint64_t);

bool eFileProprio(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           st.st_uid == utenteEffettivoDiQuestoProcesso();
}

bool eEsadecimale(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A field of the file: empty when all zeros, nothing when it is no fingerprint.
std::optional<std::string> campo(const char (&c)[cifre]) {
    // A field is either wholly zero or 64 lowercase hexadecimal digits; a single zero byte among
    // the digits is refused.
    const std::string_view t(c, cifre);
    if (t.find_first_not_of('\0') == std::string_view::npos) return std::string();
    if (!eEsadecimale(t)) return std::nullopt;
    return std::string(t);
}

// A fingerprint of any length but 64 leaves the field at zeros, which campo reads back as not
// known.
void scriviCampo(char (&c)[cifre], const std::string& impronta) {
    std::memset(c, 0, cifre);
    if (impronta.size() == cifre) std::memcpy(c, impronta.data(), cifre);
}

}  // namespace

std::optional<ChiaveDoppione> chiaveDoppione(const std::string& percorso) {
    struct stat st {};
    if (::lstat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ChiaveDoppione{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                          static_cast<std::int64_t>(st.st_size),
                          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

std::size_t ImpronteDoppioni::Hash::operator()(const ChiaveDoppione& k) const {
    // Only fields that operator== compares may enter here, or equal keys could get different
    // hashes.
    std::uint64_t h = k.inode * 0x9E3779B97F4A7C15ULL;
    h ^= k.dispositivo + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.dimensione) + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.modificaNs) + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.statoNs) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

ImpronteDoppioni::ImpronteDoppioni(std::filesystem::path file) : file_(std::move(file)) {}

void ImpronteDoppioni::carica() {
    vecchie_.clear();
    if (file_.empty() || !eFileProprio(file_)) return;
    const auto testo = leggiFileRegolare(file_.string(), limiti::limiteFileProprioByte);
    if (!testo || testo->size() < testaByte || std::memcmp(testo->data(), firma, sizeof firma) != 0) return;
    std::uint64_t righe = 0;
    std::memcpy(&righe, testo->data() + sizeof firma, sizeof righe);
    // Dividing first bounds the count, so the product cannot overflow. A file of 352 bytes has
    // room for (352 - 16) / 168 = 2 rows: a count of 3 fails the first test, a count of 1 the
    // second.
    if (righe > (testo->size() - testaByte) / sizeof(Riga) || testo->size() != testaByte + righe * sizeof(Riga)) return;
    for (std::uint64_t i = 0; i < righe; ++i) {
        Riga r {};
        std::memcpy(&r, testo->data() + testaByte + i * sizeof(Riga), sizeof r);
        auto estremi = campo(r.estremi);
        auto intera = campo(r.intera);
        // One bad field empties the table, so the rows already loaded from such a file are not
        // used either.
        if (!estremi || !intera) {
            vecchie_.clear();
            return;
        }
        vecchie_[{r.dispositivo, r.inode, r.dimensione, r.modificaNs, r.statoNs}] = {std::move(*estremi),
                                                                                    std::move(*intera)};
    }
}

ImpronteDoppioni::Impronte ImpronteDoppioni::cerca(const ChiaveDoppione& chiave) {
    const auto it = vecchie_.find(chiave);
    if (it == vecchie_.end()) return {};
    Impronte& usata = usate_[chiave];
    // Only gaps are filled: a fingerprint given to ricorda earlier in this run stays ahead of the
    // loaded one.
    if (usata.estremi.empty()) usata.estremi = it->second.estremi;
    if (usata.intera.empty()) usata.intera = it->second.intera;
    return it->second;
}

// The two fingerprints may arrive in separate calls: the one passed as empty keeps its earlier
// value.
void ImpronteDoppioni::ricorda(const ChiaveDoppione& chiave, const std::string& estremi, const std::string& intera) {
    Impronte& usata = usate_[chiave];
    if (!estremi.empty()) usata.estremi = estremi;
    if (!intera.empty()) usata.intera = intera;
}

// True means the file holds this run's entries, written now or already there. With both tables
// empty nothing is written, so no file is created.
bool ImpronteDoppioni::salva() const {
    if (file_.empty()) return false;
    // What this run used is what the file holds: it stays as it is, with no
    // write and no flush to the disk.
    if (usate_ == vecchie_) return true;
    std::string testo(firma, sizeof firma);
    const std::uint64_t righe = usate_.size();
    testo.append(reinterpret_cast<const char*>(&righe), sizeof righe);
    for (const auto& [k, impronte] : usate_) {
        Riga r{k.dispositivo, k.inode, k.dimensione, k.modificaNs, k.statoNs, {}, {}};
        scriviCampo(r.estremi, impronte.estremi);
        scriviCampo(r.intera, impronte.intera);
        testo.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // The cache folder is the user's: never written through a link put in its place.
    return scriviFileAtomicoSenzaCollegamenti(file_, testo);
}

}  // namespace velto
