/*
 * Remembers the look of each photo between runs, including the fact that a photo gave none. The
 * loaded entries stay in vecchie_; lookups and new results collect in usate_, and that second
 * table alone is what salva writes. So carica comes first and salva last, and photos not met in a
 * run are forgotten. The file is a signature, a row count and raw 48-byte rows.
 */
#include "motore/Analisi/Sorgenti/ImpronteRicordate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <tuple>

#include "motore/Analisi/LimitiAnalisi.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

constexpr char firma[8] = {'V', 'E', 'L', 'T', 'O', 'I', 'F', '1'};

// One photo on the disk: its key, its 64 bits and whether it had a look at all.
struct Riga {
    std::uint64_t dispositivo;
    std::uint64_t inode;
    std::int64_t dimensione;
    std::int64_t modificaNs;
    std::uint64_t bit;
    // Takes a full 8 bytes though it holds only 0 or 1, so the row is six equal words with no
    // padding.
    std::uint64_t conImpronta;
};
static_assert(sizeof(Riga) == 48);
static_assert(std::tuple_size_v<decltype(ImprontaFoto::bit)> == 1, "one word of bits per photo on the disk");
constexpr std::size_t testaByte = sizeof firma + sizeof(std::uint64_t);

// Only a plain file of this user with one name is read.
bool eFileProprio(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == utenteEffettivoDiQuestoProcesso();
}

}  // namespace

// The key leaves out the time of status change, so a change of permissions alone keeps the
// remembered look valid.
std::optional<ChiaveFoto> chiaveFoto(const std::string& percorso) {
    struct stat st {};
    if (::lstat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return ChiaveFoto{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::size_t ImpronteRicordate::Hash::operator()(const ChiaveFoto& k) const {
    std::uint64_t h = k.inode * 0x9E3779B97F4A7C15ULL;
    h ^= k.dispositivo + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.dimensione) + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.modificaNs) + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

ImpronteRicordate::ImpronteRicordate(std::filesystem::path file) : file_(std::move(file)) {}

void ImpronteRicordate::carica() {
    vecchie_.clear();
    if (file_.empty() || !eFileProprio(file_)) return;
    const auto testo = leggiFileRegolare(file_.string(), limiti::limiteFileProprioByte);
    if (!testo || testo->size() < testaByte || std::memcmp(testo->data(), firma, sizeof firma) != 0) return;
    std::uint64_t righe = 0;
    std::memcpy(&righe, testo->data() + sizeof firma, sizeof righe);
    // The size must match the count exactly: 3 rows need 16 + 3 * 48 = 160 bytes. The division
    // comes first so that a huge count cannot wrap the product around.
    if (righe > (testo->size() - testaByte) / sizeof(Riga) || testo->size() != testaByte + righe * sizeof(Riga)) return;
    for (std::uint64_t i = 0; i < righe; ++i) {
        Riga r {};
        std::memcpy(&r, testo->data() + testaByte + i * sizeof(Riga), sizeof r);
        // A flag other than 0 or 1 means the rows are not in this format, so everything loaded so
        // far is dropped.
        if (r.conImpronta > 1) {
            vecchie_.clear();
            return;
        }
        std::optional<ImprontaFoto> impronta;
        if (r.conImpronta) impronta = ImprontaFoto{{r.bit}};
        vecchie_[{r.dispositivo, r.inode, r.dimensione, r.modificaNs}] = impronta;
    }
}

// The outer optional tells whether the photo is remembered, the inner one whether it had a look.
// An empty inner value is thus an answer, and the photo need not be tried again.
std::optional<std::optional<ImprontaFoto>> ImpronteRicordate::cerca(const ChiaveFoto& chiave) {
    const auto it = vecchie_.find(chiave);
    if (it == vecchie_.end()) return std::nullopt;
    // Replaces whatever usate_ holds for this key, so the lookup belongs before ricorda. No lock
    // guards the table here.
    usate_[chiave] = it->second;
    return it->second;
}

// An empty look is stored as well; that is how a photo without one is known in the next run.
void ImpronteRicordate::ricorda(const ChiaveFoto& chiave, const std::optional<ImprontaFoto>& impronta) {
    usate_[chiave] = impronta;
}

bool ImpronteRicordate::salva() const {
    if (file_.empty()) return false;
    // What this run used is what the file holds: it stays as it is, with no
    // write and no flush to the disk.
    if (usate_ == vecchie_) return true;
    std::string testo(firma, sizeof firma);
    const std::uint64_t righe = usate_.size();
    testo.append(reinterpret_cast<const char*>(&righe), sizeof righe);
    for (const auto& [k, impronta] : usate_) {
        // Bits of 0 can also be a real look, so the flag tells the cases apart: bits 0 with flag 1
        // is a look, bits 0 with flag 0 is none.
        const Riga r{k.dispositivo, k.inode, k.dimensione, k.modificaNs, impronta ? impronta->bit[0] : 0,
                     impronta ? 1u : 0u};
        testo.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // The cache folder is the user's: never written through a link put in its place.
    return scriviFileAtomicoSenzaCollegamenti(file_, testo);
}

}  // namespace velto
