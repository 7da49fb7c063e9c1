/*
 * Walks a tree depth first with an explicit stack instead of recursion and hands what it meets to
 * a VisitaAlbero. `discendi` fixes the mount and the descriptor limit, `percorri` drives the
 * stack, `entra` opens, checks and pushes a folder, and `riapri` gets back a parent whose
 * descriptor was closed to save room. Entries are reached by name from an open folder, not by full
 * path.
 */
#include "aiutante/DiscesaAlbero.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "aiutante/ErroreAiutante.h"
#include "aiutante/FileSicuri.h"

namespace velto {
namespace {

using T = ErroreAiutante::Tipo;
constexpr int aperturaCartella = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// One folder between the start and the current place. `fd` may be closed while deeper levels are
// walked; `st` then identifies the folder when it is reopened, and `prossima` keeps the place in
// its list.
struct Livello {
    Descrittore fd;
    struct stat st {};
    std::string nome;
    std::vector<std::string> voci;
    std::size_t prossima = 0;
};

// The mount a folder belongs to; 0 when the kernel does not say.
std::uint64_t montaggio(int fd) {
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0) return 0;
    return (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
}

class Discesa {
public:
    Discesa(dev_t dispositivo, std::uint64_t montaggioBase, VisitaAlbero& visita, std::size_t massimi)
        : dispositivo_(dispositivo), montaggio_(montaggioBase), visita_(visita), massimi_(massimi) {}

    void percorri(int base, const std::string& nome) {
        struct stat st {};
        if (fstatat(base, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (visita_.tollerante()) return;
            throw ErroreAiutante(T::sistema, nome, errno);
        }
        if (!daAttraversare(st)) { visita_.foglia(base, nome, st); return; }
        if (!entra(base, nome, st)) return;
        while (!pila_.empty()) {
            Livello& cima = pila_.back();
            if (cima.prossima < cima.voci.size()) {
                // Copied out, since `entra` may push onto `pila_` and move the levels, leaving
                // `cima` dangling; nothing uses `cima` after `esamina`.
                const std::string voce = cima.voci[cima.prossima++];
                esamina(cima.fd.get(), voce);
                continue;
            }
            Livello finito = std::move(pila_.back());
            pila_.pop_back();
            // The parent is reopened through the child's "..", so the child's descriptor must stay
            // open until then. `fuori` gets the parent's descriptor, from which the finished
            // folder can be removed by name.
            if (!pila_.empty() && !pila_.back().fd.valido()) riapri(pila_.back(), finito.fd.get());
            finito.fd.chiudi();
            visita_.fuori(pila_.empty() ? base : pila_.back().fd.get(), finito.nome, finito.st);
        }
    }

private:
    bool daAttraversare(const struct stat& st) const { return S_ISDIR(st.st_mode) && st.st_dev == dispositivo_; }

    void esamina(int cartella, const std::string& voce) {
        struct stat st {};
        if (fstatat(cartella, voce.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (visita_.tollerante()) return;
            throw ErroreAiutante(T::sistema, voce, errno);
        }
        if (daAttraversare(st)) entra(cartella, voce, st);
        else visita_.foglia(cartella, voce, st);
    }

    // Opens a folder, checks it is the one examined and on our mount, lists it
    // and pushes it. False when (tolerant) it could not.
    bool entra(int base, const std::string& nome, const struct stat& st) {
        Descrittore fd(openat(base, nome.c_str(), aperturaCartella));
        if (!fd.valido()) {
            if (visita_.tollerante()) { visita_.foglia(base, nome, st); return false; }
            throw ErroreAiutante(T::sistema, nome, errno);
        }
        struct stat aperta {};
        // The name may lead to another folder between fstatat and openat; inode and device settle
        // it. A tolerant visit gets no call for such an entry.
        if (fstat(fd.get(), &aperta) != 0 || aperta.st_ino != st.st_ino || aperta.st_dev != st.st_dev) {
            if (visita_.tollerante()) return false;
            throw ErroreAiutante(T::cambiatoAMeta, nome);
        }
        // A bind mount of the same file system keeps the device number; the mount id tells.
        if (const std::uint64_t m = montaggio(fd.get()); m != 0 && montaggio_ != 0 && m != montaggio_) {
            visita_.foglia(base, nome, st);
            return false;
        }
        Livello l;
        try {
            l.voci = FileSicuri::voci(fd.get());
        } catch (const ErroreAiutante&) {
            // A tolerant visit keeps the folder with an empty list: `dentro` and `fuori` still
            // come, with no entries between them.
            if (!visita_.tollerante()) throw;
        }
        visita_.dentro(st);
        // Done before the push to make room: with a limit of 3 and three levels open, the
        // shallowest closes and the new one makes three again.
        risparmiaDescrittori();
        l.fd = std::move(fd);
        l.st = st;
        l.nome = nome;
        pila_.push_back(std::move(l));
        return true;
    }

    // Closes the shallowest open levels when the walk holds too many.
    void risparmiaDescrittori() {
        std::size_t aperti = 0;
        for (const auto& l : pila_) aperti += l.fd.valido() ? 1 : 0;
        for (auto& l : pila_) {
            if (aperti < massimi_) break;
            if (l.fd.valido()) { l.fd.chiudi(); --aperti; }
        }
    }

    // Climbs from a child back into its parent, which must be the folder that was left.
    void riapri(Livello& genitore, int figlio) {
        Descrittore fd(openat(figlio, "..", aperturaCartella));
        struct stat st {};
        // Throws for a tolerant visit too: without this folder the walk cannot go on with the
        // entries left in it.
        if (!fd.valido() || fstat(fd.get(), &st) != 0 || st.st_ino != genitore.st.st_ino ||
            st.st_dev != genitore.st.st_dev)
            throw ErroreAiutante(T::cambiatoAMeta, genitore.nome);
        genitore.fd = std::move(fd);
    }

    dev_t dispositivo_;
    std::uint64_t montaggio_;
    VisitaAlbero& visita_;
    std::size_t massimi_;
    std::vector<Livello> pila_;
};

}  // namespace

void discendi(int cartella, const std::string& nome, dev_t dispositivo, VisitaAlbero& visita,
              std::size_t descrittoriMassimi) {
    // The mount is that of the containing folder, so a `nome` that is itself a mount root goes to
    // `foglia` when the kernel gives mount ids. The minimum of two leaves room for a folder and
    // its parent.
    Discesa d(dispositivo, montaggio(cartella), visita, descrittoriMassimi < 2 ? 2 : descrittoriMassimi);
    d.percorri(cartella, nome);
}

}  // namespace velto
