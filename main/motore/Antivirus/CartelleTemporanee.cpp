/*
 * Collects from the temporary folders the files of the current user that can run or be unpacked,
 * and builds the row that reports folders walked only in part. raccogliDalleTemporanee passes each
 * distinct folder to raccogliDaTemporanea, which opens it and starts the recursive cammina. One
 * Cammino is shared by all levels of a walk, so its counts bound the whole tree below a root and
 * start again at zero for the next root. Chosen paths go into the caller's list, the totals and
 * the cut folders into EsitoTemporanee.
 */
#include "motore/Antivirus/CartelleTemporanee.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <set>

#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Testo.h"

namespace velto {
using namespace limitiAntivirus;

namespace {

// Archives, installers and launchers: what a person opens to unpack or install.
const std::set<std::string>& estensioniDaAprire() {
    // Lower case and without the dot, since the lookups pass the result of estensioneMinuscola.
    static const std::set<std::string> e{"zip", "tar", "gz",  "tgz", "bz2", "tbz2", "xz",       "txz",  "zst",
                                         "7z",  "rar", "lz",  "lzma", "cpio", "jar", "deb",      "rpm",  "appimage",
                                         "run", "bin", "dmg", "pkg", "iso",  "xar", "desktop", "flatpakref", "snap"};
    return e;
}

struct Cammino {
    uid_t utente;
    dev_t volume;
    std::optional<double> piuVecchio;
    ListaFile& lista;
    EsitoTemporanee& esito;
    std::int64_t voci = 0;     // entries read, anyone's
    std::int64_t propri = 0;   // entries of this user
    bool troncata = false;
};

struct ChiudiCartella {
    void operator()(DIR* d) const { closedir(d); }
};

// The first bytes of a file in an open folder; empty when it does not open as a regular file.
std::string inizioDi(int cartella, const char* nome) {
    // O_NONBLOCK keeps the open from waiting for a writer if the name has become a FIFO since it
    // was listed; the fstat below then checks the type of what was really opened.
    const int fd = openat(cartella, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::array<char, 264> b{};
    struct stat s {};
    ssize_t letti = 0;
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) letti = read(fd, b.data(), b.size());
    close(fd);
    return letti > 0 ? std::string(b.data(), static_cast<std::size_t>(letti)) : std::string();
}

// Takes ownership of `fd`: closedir closes it once fdopendir has succeeded, and the failure branch
// closes it by hand. The caller must not use or close it afterwards.
void cammina(Cammino& c, int fd, const std::string& percorso, int profondita) {
    std::unique_ptr<DIR, ChiudiCartella> cartella(fdopendir(fd));
    if (!cartella) {
        close(fd);
        return;
    }
    while (dirent* voce = readdir(cartella.get())) {
        const std::string nome = voce->d_name;
        if (nome == "." || nome == "..") continue;
        // A requested stop ends the walk without setting troncata, so it does not count as a
        // reached limit.
        if (fermataRichiesta.load(std::memory_order_relaxed)) return;
        // With a limit of 3, three entries are handled and the fourth stops the walk. The count
        // stays at 4, above the limit, and that is how the outer levels learn of the stop.
        if (++c.voci > massimeVociLetteTemporanee) {
            c.troncata = true;
            return;
        }
        struct stat s {};
        // A symbolic link is described as itself, so it is neither a folder nor a regular file
        // below and gets skipped.
        if (fstatat(dirfd(cartella.get()), nome.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Another user's files and folders are theirs: never looked into.
        if (s.st_uid != c.utente) continue;
        if (++c.propri > massimeVociTemporanee) {
            c.troncata = true;
            return;
        }
        const std::string figlio = percorso + "/" + nome;
        if (S_ISDIR(s.st_mode)) {
            // A folder on another volume, such as a mount point, is left out without marking the
            // walk as cut.
            if (s.st_dev != c.volume) continue;
            // The root is at depth 0: with a limit of 3, folders at depths 1 and 2 are entered and
            // one at depth 3 is not. Its siblings are still looked at.
            if (profondita + 1 >= massimaProfonditaTemporanee) {
                c.troncata = true;
                continue;
            }
            const int sotto = openat(dirfd(cartella.get()), nome.c_str(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (sotto >= 0) cammina(c, sotto, figlio, profondita + 1);
            // Unwinds every level after a nested call has passed a count limit.
            if (c.voci > massimeVociLetteTemporanee || c.propri > massimeVociTemporanee) return;
            continue;
        }
        if (!S_ISREG(s.st_mode)) continue;
        // A file exactly as old as the limit is kept. Modification times are whole seconds here,
        // so with a limit of 1000.5 a file of second 1000 is skipped.
        if (c.piuVecchio && static_cast<double>(s.st_mtime) < *c.piuVecchio) continue;
        // What the mode or the name already settles spares opening the file: "a.zip" is taken
        // unread, while a plain "dati" without a run bit has its first bytes read.
        const bool daNome = (s.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) || haEstensioneCopione(nome) ||
                            estensioniDaAprire().contains(estensioneMinuscola(nome));
        if (daNome || daEseguireOAprire(nome, s.st_mode, inizioDi(dirfd(cartella.get()), nome.c_str())))
            c.lista.aggiungi(figlio);
    }
}

}  // namespace

std::vector<std::string> cartelleTemporanee() {
    std::vector<std::string> c{luoghi().diSistema("/private/tmp").string(), luoghi().diSistema("/var/tmp").string()};
    if (const auto propria = cartellaTemporaneaUtente()) c.push_back(*propria);
    return c;
}

bool daEseguireOAprire(const std::string& nome, unsigned modo, const std::string& inizio) {
    if (modo & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
    if (haEstensioneCopione(nome) || estensioniDaAprire().contains(estensioneMinuscola(nome))) return true;
    const std::span<const std::uint8_t> byte(reinterpret_cast<const std::uint8_t*>(inizio.data()), inizio.size());
    return iniziaComeProgramma(byte) || iniziaComeArchivio(byte);
}

void raccogliDaTemporanea(const std::string& radice, std::optional<double> piuVecchio, ListaFile& lista,
                          EsitoTemporanee& esito) {
    const int fd = open(radice.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat s {};
    if (fstat(fd, &s) != 0) {
        close(fd);
        return;
    }
    // The root's own device is the volume that the walk stays on.
    Cammino c{utenteEffettivoDiQuestoProcesso(), s.st_dev, piuVecchio, lista, esito};
    cammina(c, fd, radice, 0);
    // Added, not assigned, because one result gathers the counts of several folders.
    esito.vociGuardate += c.voci;
    if (c.troncata) esito.troncate.push_back(radice);
}

EsitoTemporanee raccogliDalleTemporanee(std::optional<double> piuVecchio, ListaFile& lista) {
    EsitoTemporanee esito;
    std::set<std::string> fatte;
    for (const std::string& c : cartelleTemporanee())
        if (fatte.insert(c).second) raccogliDaTemporanea(c, piuVecchio, lista, esito);
    return esito;
}

std::optional<ControlloMac> rigaTemporanee(const EsitoTemporanee& esito) {
    if (esito.troncate.empty()) return std::nullopt;
    ControlloMac r;
    r.gruppo = GruppoControllo::file;
    r.titolo = titoloTemporaneeInParte;
    r.livello = ControlloMac::Livello::info;
    r.valore = std::to_string(esito.troncate.size()) + (esito.troncate.size() == 1 ? " cartella" : " cartelle");
    r.spiegazione = notaTemporaneeInParte(massimeVociTemporanee, massimaProfonditaTemporanee);
    for (const auto& t : esito.troncate) r.dettagli.push_back(nomeSenzaEquivoci(t));
    return r;
}

}  // namespace velto
