#pragma once
// Every file operation of the helper. It runs as root on folders that others
// can write to, so nothing is resolved by name in one step: the walk opens the
// root and goes down one component at a time by descriptor, refuses symbolic
// links on the way, never enters another mount, notices a folder swapped
// between being examined and being opened, and acts relative to an open folder.
// Paths and names are the disk's bytes; they are decoded only for messages.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "aiutante/ErroreAiutante.h"
#include "piattaforma/Descrittore.h"

namespace velto {

struct CartellaRaggiunta {
    Descrittore descrittore;
    dev_t dispositivo = 0;
};

struct OpzioniRimozione {
    bool soloFile = false;        // a folder is refused
    long long etaMinima = 0;      // seconds: anything changed more recently refuses the whole tree
    bool ancheRecenti = false;    // skip the age check
};

// What root saw of an entry: its kind and mode, its owners, and for a regular
// file the SHA-256 of its bytes (hex), read through the file itself.
struct Ritratto {
    uid_t proprietario = 0;
    gid_t gruppo = 0;
    unsigned modo = 0;            // st_mode: the kind and the permission bits
    std::string impronta;         // a file's bytes, or a folder's whole tree (ImprontaAlbero.h); else empty
    bool operator==(const Ritratto&) const = default;
};

// What an entry is, as far as moving it whole goes: its kind, whether it is a
// mount point, and what its tree holds that no file of a program is.
struct EsameVoce {
    enum class Tipo { file, cartella, altro } tipo = Tipo::altro;
    bool puntoDiMontaggio = false;   // the entry itself is the root of a mount
    bool altroDisco = false;         // a folder inside it is another disk or mount
    bool speciali = false;           // sockets, pipes or devices inside (or it is one)
};

struct Consegnato {
    std::int64_t byte = 0;
    std::string nome;             // the name it got in the destination
};

class FileSicuri {
public:
    explicit FileSicuri(std::string radice = "/");
    const std::string& radice() const { return radice_; }

    // The components of an absolute path; refuses the root alone, a relative
    // path and "." or ".." components.
    static std::vector<std::string> componenti(const std::string& percorso);

    CartellaRaggiunta raggiungiCartella(const std::string& cartella) const;
    // Allocated size of a whole tree, or -1 when it cannot be examined.
    std::int64_t peso(const std::string& percorso) const noexcept;
    // Deletes everything inside the folder; the folder stays.
    std::int64_t svuota(const std::string& cartella) const;
    std::int64_t rimuovi(const std::string& percorso, OpzioniRimozione opzioni) const;
    // Moves without ever replacing: a taken name fails with `occupato`.
    void sposta(const std::string& percorso, const std::string& cartellaDestinazione,
                const std::string& nuovoNome) const;
    // Moves into the destination under its own name (or "name 2" … "name 50"),
    // then gives the tree to the user and group.
    Consegnato consegna(const std::string& percorso, const std::string& cartellaDestinazione, uid_t utente,
                        gid_t gruppo) const;
    // True when it made the folder (then with exactly `modo`); an existing entry is left as it is.
    bool creaCartella(const std::string& cartella, const std::string& nome, unsigned modo = 0700) const;
    // Creates the file exclusively (mode 0600) and writes it whole.
    void scriviFile(const std::string& cartella, const std::string& nome, const std::string& contenuto) const;
    // A regular file owned by `proprietario`, at most `massimoByte` bytes.
    std::string leggiFilePiccolo(const std::string& cartella, const std::string& nome, uid_t proprietario,
                                 std::size_t massimoByte = 4095) const;
    // A regular file of at most `massimoByte` bytes, whoever owns it (property lists).
    std::string leggiFile(const std::string& cartella, const std::string& nome, std::size_t massimoByte) const;
    // The entry as it is now, reached without following a link.
    Ritratto ritratto(const std::string& percorso) const;
    // The entry and, for a folder, its whole tree, reached without following a link.
    EsameVoce esamina(const std::string& percorso) const;
    // Gives an entry of a folder to a user (no-follow).
    void cedi(const std::string& cartella, const std::string& nome, uid_t utente, gid_t gruppo) const;

    // Entry operations: an entry `nome` of the open folder `cartella`, on the tree's device.
    static std::vector<std::string> voci(int cartella);
    static long long modificaPiuRecente(int cartella, const std::string& nome, dev_t dispositivo);
    static std::int64_t cancellaAlbero(int cartella, const std::string& nome, dev_t dispositivo);
    static std::int64_t pesoAlbero(int cartella, const std::string& nome, dev_t dispositivo) noexcept;
    static void cediAlbero(int cartella, const std::string& nome, dev_t dispositivo, uid_t utente, gid_t gruppo);

    // Descriptors a walk keeps open at most; deeper levels are reopened through
    // ".." and checked, so a tree of any depth fits in the process's limit.
    static constexpr std::size_t descrittoriPerDiscesa = 64;

private:
    // The parent folder of a path, open, and the path's last component.
    std::pair<CartellaRaggiunta, std::string> raggiungiGenitore(const std::string& percorso) const;

    std::string radice_;
};

// The path without its last component ("/" + the others joined), and the last component.
std::pair<std::string, std::string> genitoreENome(const std::string& percorso);

}  // namespace velto
