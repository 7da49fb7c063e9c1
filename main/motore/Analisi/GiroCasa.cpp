/*
 * Walks the home's folders on several threads that share one stack of jobs. The constructor queues
 * the roots; esegui runs lavora on the threads, where a job opens one folder, lists it and queues
 * its subfolders in turn. A tour job hands regular files to the caller's callback, while a
 * weighing job adds allocated bytes to its Albero and to the trees around it. A tour folder
 * becomes a weighed tree when cartellaDelGiro answers pesa; a weighing job never goes back to the
 * tour. The totals are gathered after the threads have done their work.
 */
#include "motore/Analisi/GiroCasa.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "motore/Analisi/CartellaInLettura.h"
#include "motore/Analisi/LimitiPesatura.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PilaCartelle.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

using namespace cartelle;

// Changes ASCII letters alone, so the bytes of accented UTF-8 letters pass through as they are.
std::string minuscolo(std::string_view t) {
    std::string r(t);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// A weighed tree; a tree inside another adds its bytes to the outer one too,
// each counting a file with several names once on its own.
struct Albero {
    explicit Albero(std::string p, Albero* fuori) : percorso(std::move(p)), sopra(fuori) {}
    std::string percorso;
    Albero* sopra;
    // Atomic because threads listing different folders of one tree add to it at the same time.
    std::atomic<std::int64_t> byte{0};
    // Stays false for a root that could not be examined; esegui then leaves the tree out of the
    // weights.
    bool valido = false;
    std::mutex lucchetto;
    // The inode number is enough as a key, since the jobs under a root all carry that root's
    // device.
    std::unordered_set<ino_t> collegati;

    // Test and insertion share one lock, so two threads that meet two names of the same file
    // cannot both count it.
    bool primaVolta(ino_t inode) {
        std::lock_guard b(lucchetto);
        return collegati.insert(inode).second;
    }
};

// Climbs from the innermost tree outwards. A null tree, as tour jobs have, or a zero amount ends
// the loop at once.
void aggiungi(Albero* a, std::int64_t byte) {
    for (; a && byte; a = a->sopra) a->byte += byte;
}

struct Lavoro {
    std::shared_ptr<const Descrittore> genitore;   // none for a root
    std::string nome;                              // name in the parent, or the root's path
    std::string percorso;                          // spelt out only where the walk needs it
    Albero* albero = nullptr;                      // innermost weighed tree; none in the tour
    dev_t dispositivo = 0;
    std::uint32_t radice = 0;                      // index of a tour root, for its progress line
    bool giro = false;
};

class GiroCasa {
public:
    explicit GiroCasa(const RegoleGiroCasa& r) : regole_(r) {
        // Marks the ancestors of a path, short of "/": "/home/u/.cache/x" gives "/home/u/.cache",
        // "/home/u" and "/home". Below a folder that is not in this set, the weighing walk stops
        // building paths.
        auto segna = [this](const std::string& p) {
            for (auto barra = p.rfind('/'); barra != std::string::npos && barra > 0; barra = p.rfind('/', barra - 1))
                vie_.insert(p.substr(0, barra));
        };
        for (const auto& d : r.dichiarati) segna(d);
        for (const auto& c : r.conFigliPesati) {
            segna(c);
            // The folder itself is marked too, because voceDaPesare needs its full path to
            // recognise its entries as trees of their own.
            vie_.insert(c);
        }
        for (std::size_t i = 0; i < r.radiciPesate.size(); ++i) {
            Lavoro l;
            l.nome = l.percorso = r.radiciPesate[i];
            l.albero = nuovoAlbero(r.radiciPesate[i], nullptr);
            pila_.aggiungi(std::move(l));
        }
        // Pushed from last to first, so that the first root ends on top: three roots go on as 2,
        // 1, 0 and come off as 0, 1, 2.
        for (std::size_t i = r.radiciGiro.size(); i-- > 0;) {
            Lavoro l;
            l.nome = l.percorso = r.radiciGiro[i];
            l.giro = true;
            l.radice = static_cast<std::uint32_t>(i);
            pila_.aggiungi(std::move(l));
        }
    }

    // Good for one call: the jobs are used up and the list of unread folders is moved out.
    EsitoGiroCasa esegui() {
        suPiuFili(filiDellaLettura(), [this] { lavora(); });
        EsitoGiroCasa esito;
        for (const auto& a : alberi_)
            if (a.valido) esito.pesi[a.percorso] = a.byte.load();
        esito.byteCartelleGiro = byteCartelleGiro_.load();
        std::lock_guard b(lucchettoNonLette_);
        esito.nonLette = std::move(nonLette_);
        // Threads append in whatever order they fail, so sorting makes the list the same from run
        // to run.
        std::sort(esito.nonLette.begin(), esito.nonLette.end());
        return esito;
    }

private:
    // A path already known gets its existing tree back, with the outer tree it was first given.
    // The deque never moves its elements when it grows at the end, so the pointers held by waiting
    // jobs stay valid.
    Albero* nuovoAlbero(const std::string& percorso, Albero* sopra) {
        std::lock_guard b(lucchettoAlberi_);
        if (const auto it = perPercorso_.find(percorso); it != perPercorso_.end()) return it->second;
        Albero* a = &alberi_.emplace_back(percorso, sopra);
        perPercorso_.emplace(percorso, a);
        return a;
    }

    // The buffers live as long as the thread and serve job after job. The subfolders of a folder
    // are delivered together once its listing ends, and consegna is called even when the folder
    // could not be opened.
    void lavora() {
        PilaCartelle<Lavoro>::Mie mie;
        std::vector<char> buffer(limiti::bufferElencoByte);
        std::vector<Lavoro> nuovi;
        std::vector<FileDelGiro> file;
        for (Lavoro l; prendi(mie, l);) {
            if (l.genitore) apriSottocartella(l, buffer, nuovi, file);
            else apriRadice(l, buffer, nuovi, file);
            pila_.consegna(mie, nuovi);
        }
    }

    bool prendi(PilaCartelle<Lavoro>::Mie& mie, Lavoro& l) {
        // The tour roots lie under every folder the threads found, so they
        // are taken one after the other, in order.
        return pila_.prendi(mie, l, [this](const Lavoro& preso) {
            // A subfolder has a parent descriptor, so this condition picks out the tour roots. It
            // comes before the root is opened, so a missing root is announced as well.
            if (preso.giro && !preso.genitore && regole_.radiceIniziata) regole_.radiceIniziata(preso.radice);
        });
    }

    void apriRadice(Lavoro& l, std::vector<char>& buffer, std::vector<Lavoro>& nuovi, std::vector<FileDelGiro>& file) {
        struct stat st {};
        // lstat does not follow links: a weighed root that is a link counts the link's own blocks,
        // and a tour root that is a link is passed over.
        if (l.nome.empty() || ::lstat(l.nome.c_str(), &st) != 0) return;
        l.dispositivo = st.st_dev;
        if (!l.giro) {
            if (!S_ISDIR(st.st_mode)) {
                l.albero->valido = true;
                l.albero->byte = allocatoDi(st);
                return;
            }
        } else if (!S_ISDIR(st.st_mode)) {
            return;
        } else {
            // No listing of a parent will count a root's own blocks, so they are added here; for
            // subfolders voceDelGiro does it.
            byteCartelleGiro_ += allocatoDi(st);
        }
        const int fd = ::open(l.nome.c_str(), aperturaCartella);
        if (fd < 0) {
            if (l.giro) nonLetta(l.percorso, errno);
            return;
        }
        // Marked valid after the open has succeeded, so an unreadable weighed root is absent from
        // the result instead of showing zero.
        if (l.albero) {
            l.albero->valido = true;
            aggiungi(l.albero, allocatoDi(st));
        }
        leggi(fd, l, buffer, nuovi, file);
    }

    void apriSottocartella(Lavoro& l, std::vector<char>& buffer, std::vector<Lavoro>& nuovi,
                           std::vector<FileDelGiro>& file) {
        const int fd = ::openat(l.genitore->fd, l.nome.c_str(), aperturaCartella);
        // Saved before the parent is released, because closing a descriptor may overwrite errno.
        const int errore = errno;
        // Released before the listing starts, so the parent's descriptor can close as soon as its
        // last subfolder has been opened.
        l.genitore.reset();
        if (fd < 0) {   // its own blocks are counted; its contents cannot be read
            if (l.giro) nonLetta(l.percorso, errore);
            return;
        }
        leggi(fd, l, buffer, nuovi, file);
    }

    // A folder that vanished meanwhile holds nothing unread.
    void nonLetta(const std::string& percorso, int errore) {
        if (errore == ENOENT) return;
        std::lock_guard b(lucchettoNonLette_);
        nonLette_.push_back(percorso);
    }

    void leggi(int fd, const Lavoro& l, std::vector<char>& buffer, std::vector<Lavoro>& nuovi,
               std::vector<FileDelGiro>& file) {
        auto cartella = std::make_shared<const Descrittore>(fd);
        // Summed locally, so the shared counters are touched once per folder and not once per
        // entry.
        std::int64_t somma = 0;
        perOgniVoce(fd, buffer, l.dispositivo, [&](const char* nome, const struct stat& st) {
            if (l.giro) voceDelGiro(l, cartella, nome, st, nuovi, file);
            else somma += voceDaPesare(l, cartella, nome, st, nuovi);
        });
        aggiungi(l.albero, somma);
        // Hands over what the full pieces left: 10000 files go out as 4096, 4096 and here 1808, so
        // one folder may reach the callback several times.
        if (l.giro && !file.empty() && regole_.fileDelGiro) regole_.fileDelGiro(l.percorso, file);
        file.clear();
    }

    void voceDelGiro(const Lavoro& l, const std::shared_ptr<const Descrittore>& cartella, const char* nome,
                     const struct stat& st, std::vector<Lavoro>& nuovi, std::vector<FileDelGiro>& file) {
        if (S_ISREG(st.st_mode)) {
            file.push_back({nome, st});
            // A folder of millions of files is handed over in pieces, so what
            // is held at once stays small.
            if (file.size() >= limiti::fileDelGiroPerVolta && regole_.fileDelGiro) {
                regole_.fileDelGiro(l.percorso, file);
                file.clear();
            }
            return;
        }
        // Links, sockets and devices are neither counted nor followed in the tour.
        if (!S_ISDIR(st.st_mode)) return;
        std::string percorso = l.percorso + "/" + nome;
        const auto scelta = regole_.cartellaDelGiro ? regole_.cartellaDelGiro(percorso, minuscolo(nome))
                                                    : RegoleGiroCasa::Cartella::entra;
        if (scelta == RegoleGiroCasa::Cartella::salta) return;
        Lavoro n{cartella, nome, {}, nullptr, l.dispositivo, l.radice, true};
        if (scelta == RegoleGiroCasa::Cartella::entra) byteCartelleGiro_ += allocatoDi(st);
        // The new tree starts from the folder's own blocks. Its job keeps an empty path, so
        // nothing beneath it is looked up among the declared paths.
        if (scelta == RegoleGiroCasa::Cartella::pesa) {
            n.giro = false;
            n.albero = nuovoAlbero(percorso, nullptr);
            n.albero->valido = true;
            n.albero->byte = allocatoDi(st);
        } else {
            n.percorso = std::move(percorso);
        }
        nuovi.push_back(std::move(n));
    }

    // The bytes the entry adds to the folder's tree; a folder is queued.
    std::int64_t voceDaPesare(const Lavoro& l, const std::shared_ptr<const Descrittore>& cartella, const char* nome,
                              const struct stat& st, std::vector<Lavoro>& nuovi) {
        Albero* proprio = nullptr;
        std::string percorso;
        if (!l.percorso.empty()) {
            percorso = l.percorso + "/" + nome;
            // Gives the entry its own tree, nested in the current one, when its path is declared
            // or its folder has weighed children.
            if (regole_.dichiarati.contains(percorso) || regole_.conFigliPesati.contains(l.percorso)) {
                proprio = nuovoAlbero(percorso, l.albero);
                proprio->valido = true;
            }
            if (!vie_.contains(percorso)) percorso.clear();
        }
        const std::int64_t s = allocatoDi(st);
        if (S_ISDIR(st.st_mode)) {
            // The returned bytes reach the current tree and those around it through leggi, but not
            // the entry's own tree, which is credited here.
            if (proprio) proprio->byte += s;
            nuovi.push_back({cartella, nome, std::move(percorso), proprio ? proprio : l.albero, l.dispositivo, 0, false});
            return s;
        }
        if (st.st_nlink < 2) {
            if (proprio) proprio->byte += s;
            return s;
        }
        if (proprio && proprio->primaVolta(st.st_ino)) proprio->byte += s;
        // A file with several names is added straight to each tree that has not met it, and the
        // zero returned keeps leggi from adding it again. With both names of an 8192-byte file in
        // an inner tree, inner and outer gain 8192 each.
        for (Albero* a = l.albero; a; a = a->sopra)
            if (a->primaVolta(st.st_ino)) a->byte += s;
        return 0;
    }

    const RegoleGiroCasa& regole_;
    // Filled in the constructor and only read afterwards, so the threads need no lock for it.
    std::set<std::string> vie_;
    std::mutex lucchettoAlberi_;
    std::deque<Albero> alberi_;
    std::map<std::string, Albero*> perPercorso_;
    std::atomic<std::int64_t> byteCartelleGiro_{0};
    std::mutex lucchettoNonLette_;
    std::vector<std::string> nonLette_;
    PilaCartelle<Lavoro> pila_{filiDellaLetturaDalDisco() - filiDellaLettura()};
};

}  // namespace

EsitoGiroCasa percorriCasa(const RegoleGiroCasa& regole) {
    // Comes first because folders whose subfolders still wait keep their descriptors open.
    alzaLimiteDescrittori();
    return GiroCasa(regole).esegui();
}

}  // namespace velto
