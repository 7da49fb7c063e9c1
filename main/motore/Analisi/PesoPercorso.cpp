/*
 * Measures a tree by walking it with descriptors and sorts each file's bytes into allocated,
 * counted and freeable. `pesaPercorso` builds one `Pesatura`, which adds up entries as it meets
 * them and sets aside hard links and clone groups. `chiudi` settles those once the walk is over,
 * since only then is it known how many names or copies lie inside. The reserved folders and the
 * table of results are shared by all threads, the first as an atomic snapshot and the second under
 * `lucchettoGemelle`.
 */
#include "motore/Analisi/PesoPercorso.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/InfoCloni.h"
#include "motore/Analisi/RegistraPeso.h"

namespace velto {
namespace {

std::atomic<std::shared_ptr<const InsiemePercorsi>> riservateAttuali{std::make_shared<const InsiemePercorsi>()};

std::mutex lucchettoGemelle;
std::map<std::string, VoceTabellaGemelle> tabellaGemelle;

// With O_NOFOLLOW, a folder replaced by a symbolic link between its `fstatat` and its `openat`
// fails to open instead of leading the walk elsewhere.
constexpr int aperturaCartella = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// `st_blocks` counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
// bytes. A sparse file therefore weighs less than its length.
std::int64_t allocatoDi(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

// One walk: its own inode set and clone table, so walks run side by side.
class Pesatura {
public:
    Pesatura(const InsiemePercorsi* salta, std::shared_ptr<const FornitoreCloni> cloni, dev_t dispositivo)
        : salta_(salta), cloni_(std::move(cloni)), dispositivo_(dispositivo), serveIlPercorso_(salta_ || cloni_) {}

    PesoPercorso risultato;

    // Takes ownership of `fd`: `closedir` closes it, or `close` when no stream can be made.
    // Entries are all read before any subfolder is entered, and `flusso` stays open meanwhile
    // because `openat` starts from its descriptor. `percorso` is one buffer shared by every level,
    // so each call cuts it back to its own length before adding a name and before returning.
    void cartella(int fd, std::string& percorso) {
        DIR* flusso = fdopendir(fd);
        if (!flusso) {
            close(fd);
            return;
        }
        const std::size_t lunghezza = percorso.size();
        // Without this, a root of "/" would spell "//usr", which would not match "/usr" in the
        // skip set.
        const bool conBarra = !percorso.empty() && percorso.back() == '/';
        std::vector<std::string> sottocartelle;
        while (const dirent* d = readdir(flusso)) {
            const char* nome = d->d_name;
            if (nome[0] == '.' && (nome[1] == 0 || (nome[1] == '.' && nome[2] == 0))) continue;
            struct stat st;
            if (fstatat(dirfd(flusso), nome, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished or unreadable
            if (st.st_dev != dispositivo_) continue;  // another file system mounted here
            if (serveIlPercorso_) {
                percorso.resize(lunghezza);
                if (!conBarra) percorso += '/';
                percorso += nome;
            }
            if (S_ISDIR(st.st_mode)) {
                // Tested before `contaCartella`, so a skipped folder adds not even its own blocks.
                if (salta_ && salta_->count(percorso)) continue;
                contaCartella(st);
                sottocartelle.emplace_back(nome);
            } else {
                contaFile(percorso, st);
            }
        }
        for (const std::string& nome : sottocartelle) {
            const int figlio = openat(dirfd(flusso), nome.c_str(), aperturaCartella);
            if (figlio < 0) continue;  // its own blocks are counted; its contents cannot be read
            if (serveIlPercorso_) {
                percorso.resize(lunghezza);
                if (!conBarra) percorso += '/';
                percorso += nome;
            }
            cartella(figlio, percorso);
        }
        percorso.resize(lunghezza);
        closedir(flusso);
    }

    void contaCartella(const struct stat& st) {
        const std::int64_t c = allocatoDi(st);
        risultato.allocato += c;
        risultato.contato += c;
        risultato.liberabile += c;
    }

    void contaFile(const std::string& percorso, const struct stat& st) {
        if (st.st_nlink < 2) {
            contaFileUnaVolta(percorso, st);
            return;
        }
        // The inode number alone is enough as a key because the walk stays on one device.
        auto [it, nuovo] = legami_.try_emplace(st.st_ino, Legami{static_cast<std::uint64_t>(st.st_nlink), 1, 0});
        if (!nuovo) {
            ++it->second.visti;   // hard link met before
            return;
        }
        // The difference is what this file alone added, which for a clone is just its private
        // part. `chiudiLegami` takes back exactly that much.
        const std::int64_t prima = risultato.liberabile;
        contaFileUnaVolta(percorso, st);
        it->second.liberabili = risultato.liberabile - prima;
    }

    // Removing the tree frees a hard-linked file's blocks only when every one of its names is inside.
    void chiudiLegami() {
        // A file of 4096 bytes with three names, two of them met here, takes 4096 off
        // `liberabile`; `allocato` and `contato` keep it.
        for (const auto& [inode, l] : legami_)
            if (l.visti < l.nomi) risultato.liberabile -= l.liberabili;
        legami_.clear();
    }

    // Without clone data the whole file is counted and freeable. For a clone, only the private
    // part is added now and the rest waits in `cloni`: with 100 bytes allocated, 30 private and 3
    // references, `allocato` gains 100, `contato` and `liberabile` gain 30, and the group holds
    // 70.
    void contaFileUnaVolta(const std::string& percorso, const struct stat& st) {
        const std::int64_t c = allocatoDi(st);
        risultato.allocato += c;
        std::optional<InfoCloni> info;
        if (c > 0 && S_ISREG(st.st_mode) && cloni_ && *cloni_) {
            info = (*cloni_)(percorso);
            // A zero id names no group, so the file is treated as unshared; otherwise unrelated
            // files would fall into one group under key 0.
            if (info && info->idClone == 0 && info->riferimenti > 1) info->riferimenti = 1;
        }
        if (!info) {
            risultato.contato += c;
            risultato.liberabile += c;
            return;
        }
        // The clamp keeps both the private part and the shared remainder `c - p` between 0 and
        // `c`.
        const std::int64_t p = std::clamp<std::int64_t>(info->privato, 0, c);
        if (info->riferimenti < 2) {
            risultato.contato += c;
            risultato.liberabile += p;
            return;
        }
        risultato.contato += p;
        risultato.liberabile += p;
        // The first copy met sets the group's total and shared size; later copies only raise
        // `dentro`.
        auto [it, nuovo] = risultato.cloni.try_emplace(info->idClone, Gemella{1, info->riferimenti, c - p});
        if (!nuovo) it->second.dentro += 1;
    }

    void chiudi() {
        chiudiLegami();
        chiudiGemelle();
    }

    // Adds each group's shared part once. Three copies like the one above, all inside, give 3 x 30
    // + 70 = 160 counted and freeable. With only two inside, 130 are counted, 60 are freeable and
    // the group goes to `gemelle`.
    void chiudiGemelle() {
        for (const auto& [id, g] : risultato.cloni) {
            risultato.contato += g.condiviso;
            if (g.dentro >= g.totale) risultato.liberabile += g.condiviso;
            else risultato.gemelle[id] = g;
        }
        risultato.cloni.clear();
    }

private:
    const InsiemePercorsi* salta_;
    std::shared_ptr<const FornitoreCloni> cloni_;
    dev_t dispositivo_;
    // Paths are spelt out only for the skip set and the clone provider.
    bool serveIlPercorso_;
    struct Legami {
        std::uint64_t nomi;          // the file's names on the disk
        std::uint64_t visti;         // those met in the tree
        std::int64_t liberabili;     // what the file added to `liberabile`
    };
    std::unordered_map<ino_t, Legami> legami_;
};

}  // namespace

// A second measure of the same path replaces the first.
void registraPeso(const std::string& percorso, const PesoPercorso& peso) {
    std::lock_guard g(lucchettoGemelle);
    tabellaGemelle[percorso] = {peso.allocato, peso.gemelle};
}

std::shared_ptr<const InsiemePercorsi> cartelleRiservate() { return riservateAttuali.load(); }

void impostaCartelleRiservate(InsiemePercorsi cartelle) {
    riservateAttuali.store(std::make_shared<const InsiemePercorsi>(std::move(cartelle)));
}

bool cartellaApribile(const std::string& percorso) {
    if (cartelleRiservate()->contains(percorso)) return false;
    DIR* d = ::opendir(percorso.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

std::optional<PesoPercorso> pesaPercorso(const std::string& percorso, const InsiemePercorsi& esclusi) {
    const auto riservate = cartelleRiservate();
    if (riservate->count(percorso)) return std::nullopt;
    struct stat st;
    if (percorso.empty() || lstat(percorso.c_str(), &st) != 0) return std::nullopt;

    // `Pesatura` keeps only a pointer to this set, so it must outlive the walk. When there is
    // nothing to skip the pointer stays null, which can spare spelling out paths.
    InsiemePercorsi unione;
    const InsiemePercorsi* salta = nullptr;
    if (!esclusi.empty() || !riservate->empty()) {
        unione = *riservate;
        unione.insert(esclusi.begin(), esclusi.end());
        salta = &unione;
    }
    Pesatura pesatura(salta, fornitoreCloni(), st.st_dev);
    if (S_ISDIR(st.st_mode)) {
        const int fd = open(percorso.c_str(), aperturaCartella);
        if (fd < 0) return std::nullopt;
        // A path that is itself in `esclusi` gives a measure of zero, not nothing, provided it
        // opens.
        if (!salta || !salta->count(percorso)) {
            pesatura.contaCartella(st);
            std::string cammino = percorso;
            pesatura.cartella(fd, cammino);
        } else {
            close(fd);
        }
    } else {
        pesatura.contaFile(percorso, st);
    }
    // Must come before recording, because `gemelle` is filled only here.
    pesatura.chiudi();
    registraPeso(percorso, pesatura.risultato);
    return std::move(pesatura.risultato);
}

// Returns a copy made under the lock, so a later clearing of the table does not touch it.
std::optional<VoceTabellaGemelle> leggiTabellaGemelle(const std::string& percorso) {
    std::lock_guard g(lucchettoGemelle);
    auto it = tabellaGemelle.find(percorso);
    if (it == tabellaGemelle.end()) return std::nullopt;
    return it->second;
}

void svuotaTabellaGemelle() {
    std::lock_guard g(lucchettoGemelle);
    tabellaGemelle.clear();
}

std::size_t dimensioneTabellaGemelle() {
    std::lock_guard g(lucchettoGemelle);
    return tabellaGemelle.size();
}

}  // namespace velto
