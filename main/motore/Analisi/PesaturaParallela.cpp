/*
 * Measures the allocated bytes of several trees at once, with many threads drawing folders from
 * one shared pile. Each path is a first job; reading a folder adds its entries' blocks to its
 * tree's total and yields a job for each subfolder. The public functions turn the totals into
 * weights and register them, or weigh path by path when clones or reserved folders must be
 * considered.
 */
#include "motore/Analisi/PesaturaParallela.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "motore/Analisi/InfoCloni.h"
#include "motore/Analisi/CartellaInLettura.h"
#include "motore/Analisi/LimitiPesatura.h"
#include "motore/Analisi/PilaCartelle.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/RegistraPeso.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

using namespace cartelle;

// `dispositivo`, `valido` and `cartella` are plain because only the job for the tree's own path
// writes them, before its subfolders are handed over; `byte` and `nonLetto` are atomic because
// several threads may update them at once.
struct Albero {
    dev_t dispositivo = 0;
    std::atomic<std::int64_t> byte{0};
    bool valido = false;
    bool cartella = false;
    std::atomic<bool> nonLetto{false};
    std::mutex lucchetto;
    // Kept per tree, so a file linked from two trees counts in both.
    std::unordered_set<ino_t> collegati;

    // A file with more than one name counts once in its tree.
    bool primaVolta(ino_t inode) {
        std::lock_guard b(lucchetto);
        return collegati.insert(inode).second;
    }
};

// Waiting subfolders share their parent's descriptor, which must stay open until the last of them
// has gone through `openat`.
struct Lavoro {
    std::shared_ptr<const Descrittore> genitore;   // none for a tree's own path
    std::string nome;                              // name in the parent, or the tree's path
    std::uint32_t albero = 0;
};

class Pesatura {
public:
    explicit Pesatura(const std::vector<std::string>& percorsi) : alberi_(percorsi.size()) {
        // The first tree is taken first.
        for (std::size_t i = percorsi.size(); i-- > 0;)
            pila_.aggiungi({nullptr, percorsi[i], static_cast<std::uint32_t>(i)});
    }

    std::vector<PesoAlbero> esegui() {
        // Returns once every run has ended, so the plain fields can be read below without a lock.
        suPiuFili(filiDellaLettura(), [this] { lavora(); });
        std::vector<PesoAlbero> esiti(alberi_.size());
        for (std::size_t i = 0; i < alberi_.size(); ++i) {
            esiti[i].cartella = alberi_[i].cartella;
            esiti[i].nonLetto = alberi_[i].nonLetto.load();
            // Without a valid reading `byte` stays without a value, which is distinct from a
            // measured 0.
            if (alberi_[i].valido) esiti[i].byte = alberi_[i].byte.load();
        }
        return esiti;
    }

private:
    void lavora() {
        PilaCartelle<Lavoro>::Mie mie;
        std::vector<char> buffer(limiti::bufferElencoByte);
        std::vector<Lavoro> nuovi;
        for (Lavoro l; pila_.prendi(mie, l);) {
            if (l.genitore) apriSottocartella(l, buffer, nuovi);
            else apriAlbero(l, buffer, nuovi);
            pila_.consegna(mie, nuovi);
        }
    }

    void apriAlbero(const Lavoro& l, std::vector<char>& buffer, std::vector<Lavoro>& nuovi) {
        Albero& a = alberi_[l.albero];
        struct stat st {};
        // `lstat` weighs a link itself, not its target.
        if (l.nome.empty() || ::lstat(l.nome.c_str(), &st) != 0) return;
        a.dispositivo = st.st_dev;
        a.cartella = S_ISDIR(st.st_mode);
        if (!a.cartella) {
            a.valido = true;
            a.byte = allocatoDi(st);
            return;
        }
        const int fd = ::open(l.nome.c_str(), aperturaCartella);
        // A tree whose own folder cannot be opened gets no figure, whereas an unreadable subfolder
        // only marks it `nonLetto`.
        if (fd < 0) return;
        a.valido = true;
        a.byte = allocatoDi(st);
        leggiCartella(fd, l.albero, buffer, nuovi);
    }

    void apriSottocartella(Lavoro& l, std::vector<char>& buffer, std::vector<Lavoro>& nuovi) {
        const int fd = ::openat(l.genitore->fd, l.nome.c_str(), aperturaCartella);
        // Saved first, because releasing the parent may close its descriptor and change `errno`.
        const int errore = errno;
        l.genitore.reset();
        if (fd < 0) {
            // Its own blocks are counted; its contents cannot be read, which
            // is told (a folder that vanished meanwhile holds nothing unread).
            if (errore != ENOENT) alberi_[l.albero].nonLetto = true;
            return;
        }
        leggiCartella(fd, l.albero, buffer, nuovi);
    }

    // A subfolder's own blocks are added here, while reading its parent, so opening it later adds
    // only its contents. A 4096-byte root holding an 8192-byte file and a 4096-byte subfolder with
    // a 4096-byte file goes from 4096 to 16384 to 20480.
    void leggiCartella(int fd, std::uint32_t indice, std::vector<char>& buffer, std::vector<Lavoro>& nuovi) {
        auto cartella = std::make_shared<const Descrittore>(fd);
        Albero& a = alberi_[indice];
        std::int64_t somma = 0;
        perOgniVoce(fd, buffer, a.dispositivo, [&](const char* nome, const struct stat& st) {
            if (S_ISDIR(st.st_mode)) {
                somma += allocatoDi(st);
                nuovi.push_back({cartella, nome, indice});
            } else if (st.st_nlink < 2 || a.primaVolta(st.st_ino)) {
                somma += allocatoDi(st);
            }
        });
        a.byte += somma;
    }

    // Sized once and never grown, since the atomics and the mutex in its elements cannot be moved.
    std::vector<Albero> alberi_;
    PilaCartelle<Lavoro> pila_{filiDellaLetturaDalDisco() - filiDellaLettura()};
};

}  // namespace

std::vector<PesoAlbero> pesaAlberiInParallelo(const std::vector<std::string>& percorsi) {
    if (percorsi.empty()) return {};
    // Queued subfolders hold their parents' descriptors, so many can be open together.
    alzaLimiteDescrittori();
    return Pesatura(percorsi).esegui();
}

// The shared reading yields one figure per tree, so it serves only with no usable clone provider
// and no reserved folder.
bool bastaLaPesaturaCondivisa() {
    const auto cloni = fornitoreCloni();
    return !(cloni && *cloni) && cartelleRiservate()->empty();
}

std::vector<std::optional<PesoPercorso>> pesaPercorsiInsieme(const std::vector<std::string>& percorsi) {
    std::vector<std::optional<PesoPercorso>> pesi(percorsi.size());
    if (!bastaLaPesaturaCondivisa()) {
        // Each iteration writes only its own slot, so no lock is needed.
        perOgniInParallelo(percorsi.size(), [&](std::size_t i) { pesi[i] = pesaPercorso(percorsi[i]); });
        return pesi;
    }
    const auto alberi = pesaAlberiInParallelo(percorsi);
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        if (!alberi[i].byte) continue;
        PesoPercorso p;
        p.allocato = p.contato = p.liberabile = *alberi[i].byte;
        registraPeso(percorsi[i], p);
        pesi[i] = std::move(p);
    }
    return pesi;
}

// Known paths are matched as exact strings. With three paths and only the second known, `posti`
// holds 0 and 2, so `misurati[1]` lands in `pesi[2]`.
std::vector<std::optional<PesoPercorso>> pesaPercorsiInsieme(const std::vector<std::string>& percorsi,
                                                              const std::map<std::string, std::int64_t>& giaPesati) {
    std::vector<std::optional<PesoPercorso>> pesi(percorsi.size());
    std::vector<std::string> daPesare;
    std::vector<std::size_t> posti;
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        const auto it = giaPesati.find(percorsi[i]);
        if (it == giaPesati.end()) {
            daPesare.push_back(percorsi[i]);
            posti.push_back(i);
            continue;
        }
        PesoPercorso p;
        p.allocato = p.contato = p.liberabile = it->second;
        registraPeso(percorsi[i], p);
        pesi[i] = std::move(p);
    }
    auto misurati = pesaPercorsiInsieme(daPesare);
    for (std::size_t k = 0; k < posti.size(); ++k) pesi[posti[k]] = std::move(misurati[k]);
    return pesi;
}

}  // namespace velto
