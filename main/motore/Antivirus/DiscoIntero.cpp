/*
 * Walks the whole data volume once and decides how each regular file is to be looked at. A file
 * goes straight to the examination list for its mode, extension or place; another of suitable size
 * waits for its first four bytes to be read; the rest are only counted. When the walk is over, the
 * waiting files are read in parallel slices, and those that begin like a program join the
 * examination list. The devices and special folders are worked out beforehand, so that the walk
 * itself only compares. A request to stop leaves partial lists, which are returned as they are.
 */
#include "motore/Antivirus/DiscoIntero.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Antivirus/CartelleTemporanee.h"
#include "motore/Antivirus/FileDaControllare.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Montaggi.h"

namespace velto {
using namespace limitiAntivirus;

namespace {

// File systems on this machine's own disks; a mounted image (a loop device)
// is another volume, like an external disk.
bool discoDiDati(const Montaggio& m) {
    static constexpr std::array<std::string_view, 14> tipi{"ext2", "ext3", "ext4",  "xfs",   "btrfs", "f2fs", "jfs",
                                                          "reiserfs", "zfs", "bcachefs", "vfat", "exfat", "ntfs3", "ntfs"};
    if (!montaggioLocale(m) || m.sorgente.starts_with("/dev/loop")) return false;
    for (auto t : tipi)
        if (m.tipo == t) return true;
    return false;
}

// The devices the walk may enter: the data volume's own, and the other local
// disk file systems under it that hold user data (not the boot files, not
// removable media). Pseudo, memory and network file systems are never entered.
std::set<dev_t> dispositiviDeiDati(const std::string& radice) {
    std::set<dev_t> ammessi;
    struct stat s {};
    // The root's own device is admitted without looking at its file system type; the list of types
    // only filters the other mounts.
    if (stat(radice.c_str(), &s) == 0) ammessi.insert(s.st_dev);
    const Luoghi& l = luoghi();
    std::vector<std::string> esclusi{l.diSistema("/boot").string()};
    for (const auto& v : l.cartelleVolumi()) esclusi.push_back(v.string());
    for (const Montaggio& m : montaggi()) {
        // With "/" as the root every mount point lies below it, so the folder test is needed only
        // for another root.
        if (!discoDiDati(m) || (radice != "/" && !dentroCartella(m.punto, radice))) continue;
        bool escluso = false;
        for (const auto& e : esclusi) escluso = escluso || dentroCartella(m.punto, e);
        // A mount point that cannot be queried is left out. Two mounts of the same device add one
        // number, since this is a set.
        if (!escluso && stat(m.punto.c_str(), &s) == 0) ammessi.insert(s.st_dev);
    }
    return ammessi;
}

// The first two lists are compared with a folder's whole path, so their entries carry no final
// slash; the last two are compared with the beginning of a file's path, where the slash keeps
// "/a/b/" from matching "/a/bc".
struct PostiDelDisco {
    std::vector<std::string> maiVisitati;
    std::vector<std::string> senzaTeste;
    std::vector<std::string> avvio;     // prefixes, most ending in "/"
    std::vector<std::string> condivisi; // prefixes ending in "/"
};

PostiDelDisco postiDelDisco(const std::string& casa) {
    const Luoghi& l = luoghi();
    // System paths are placed under the system root; those built from `casa` are used as they are.
    const auto s = [&](std::string_view p) { return l.diSistema(p).string(); };
    PostiDelDisco p;
    p.maiVisitati = {s("/System/Volumes/Data/private/var/vm"), s("/System/Volumes/Data/.Spotlight-V100"),
                     s("/System/Volumes/Data/.fseventsd"), s("/System/Volumes/Data/.DocumentRevisions-V100"),
                     l.quarantenaUtente().string()};
    // The temporary folders have a walk of their own, bounded and limited to this user's files.
    for (const std::string& c : cartelleTemporanee()) p.maiVisitati.push_back(c);
    // These folders are still walked and counted, and their executables still examined; only the
    // reading of first bytes is spared.
    p.senzaTeste = {s("/Library/Apple"), casa + "/Library/Developer/CoreSimulator",
                    casa + "/Library/Developer/Xcode/iOS DeviceSupport"};
    p.avvio = {s("/Library/LaunchAgents") + "/", s("/Library/LaunchDaemons") + "/",
               s("/Library/PrivilegedHelperTools") + "/", s("/Library/StartupItems") + "/",
               casa + "/Library/LaunchAgents/", s("/etc/xdg/autostart") + "/", s("/etc/systemd") + "/",
               s("/usr/lib/systemd") + "/", s("/usr/local/lib/systemd") + "/", s("/etc/cron"),  // crontab and the cron.* folders
               s("/var/spool/cron") + "/", casa + "/.config/autostart/", casa + "/.config/systemd/",
               casa + "/.local/share/systemd/"};
    p.condivisi = {s("/Users/Shared") + "/", s("/private/tmp") + "/"};
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) p.condivisi.push_back(c.string() + "/");
    // The user's temporary folder may be unknown, and then it adds no prefix.
    if (const auto temporanea = cartellaTemporaneaUtente()) p.condivisi.push_back(*temporanea + "/");
    return p;
}

bool iniziaCon(const std::string& percorso, const std::vector<std::string>& prefissi) {
    for (const auto& p : prefissi)
        if (percorso.starts_with(p)) return true;
    return false;
}

enum class Testa { niente, programma, archivio };

// Programs as the rest of the engine knows them (ELF, Mach-O, "#!"), plus the
// two byte orders of the universal and 32-bit Mach-O headers.
Testa classifica(const unsigned char b[4]) {
    static constexpr unsigned char altriMachO[][4] = {{0xBE, 0xBA, 0xFE, 0xCA}, {0xFE, 0xED, 0xFA, 0xCE}};
    if (iniziaComeProgramma(std::span<const std::uint8_t>(b, 4))) return Testa::programma;
    for (const auto& p : altriMachO)
        if (std::memcmp(b, p, 4) == 0) return Testa::programma;
    static constexpr unsigned char zip[4] = {0x50, 0x4B, 0x03, 0x04};
    if (std::memcmp(b, zip, 4) == 0 || std::memcmp(b, "xar!", 4) == 0) return Testa::archivio;
    return Testa::niente;
}

// The first four bytes of a regular file; nothing when it does not open or is shorter.
std::optional<std::array<unsigned char, 4>> primiQuattroByte(const std::string& percorso) {
    // The file may have changed since the walk saw it. O_NONBLOCK keeps a pipe without a writer
    // from blocking the open, O_NOFOLLOW refuses a link in the last place, and O_CLOEXEC keeps the
    // descriptor from programs started meanwhile.
    const int fd = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::array<unsigned char, 4> b{};
    struct stat s {};
    ssize_t letti = 0;
    // The check is made on the open descriptor, so it concerns the very file that is read.
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
        // A read may return fewer bytes than asked; the loop goes on until it has four, and stops
        // at the end of the file or on an error.
        while (letti < 4) {
            const ssize_t n = read(fd, b.data() + letti, static_cast<std::size_t>(4 - letti));
            if (n <= 0) break;
            letti += n;
        }
    }
    close(fd);
    if (letti < 4) return std::nullopt;
    return b;
}

// The first bytes of the candidates, read side by side in slices; the slices'
// findings meet under one lock.
void leggiTesteDeiFile(const std::vector<std::string>& candidati, DiscoIntero& disco,
                       const std::function<bool()>& ferma, const AvanzamentoScansione& avanzamento) {
    const auto totale = static_cast<std::int64_t>(candidati.size());
    avanzamento(passoGuardoLInizio, 0, totale);
    // Division rounded up: if a slice held 100 files, 250 candidates would give (250 + 99) / 100 =
    // 3 slices, and none would give 0.
    const std::size_t fette = (candidati.size() + fetteTesteFile - 1) / fetteTesteFile;
    std::mutex lucchetto;
    std::int64_t gestiti = 0;
    perOgniInParallelo(fette, [&](std::size_t f) {
        // A stop is noticed between slices; one already begun is read to its end.
        if (ferma()) return;
        const std::size_t inizio = f * fetteTesteFile;
        // The last slice may be shorter: in the same example the third covers files 200 to 249.
        const std::size_t fine = std::min(candidati.size(), inizio + fetteTesteFile);
        // Findings are gathered locally, so the lock is taken once per slice and not once per
        // file.
        std::vector<std::string> programmi;
        std::int64_t lette = 0;
        std::int64_t archivi = 0;
        for (std::size_t i = inizio; i < fine; ++i) {
            const auto testa = primiQuattroByte(candidati[i]);
            if (!testa) continue;
            ++lette;
            const Testa t = classifica(testa->data());
            // Only programs are kept by path; an archive just adds to its count.
            if (t == Testa::programma) programmi.push_back(candidati[i]);
            else if (t == Testa::archivio) ++archivi;
        }
        std::int64_t fatti = 0;
        {
            std::lock_guard g(lucchetto);
            disco.programmiTrovati.insert(disco.programmiTrovati.end(), programmi.begin(), programmi.end());
            disco.conteggi.archivi += archivi;
            disco.conteggi.testeLette += lette;
            // Files that could not be read count as handled here, though not in testeLette;
            // otherwise the progress would stop short of the total.
            gestiti += static_cast<std::int64_t>(fine - inizio);
            fatti = gestiti;
        }
        // Called outside the lock, so a slow listener does not hold up the other slices. It must
        // accept calls from the threads that run the slices.
        avanzamento(passoGuardoLInizio, fatti, totale);
    });
    // These paths were never in the list before, because the walk sends a file either here
    // directly or to the first bytes, not both. Their order depends on which slice ended first.
    disco.daEsaminare.insert(disco.daEsaminare.end(), disco.programmiTrovati.begin(), disco.programmiTrovati.end());
}

}  // namespace

DiscoIntero percorriDiscoIntero(const std::string& casa, const std::set<std::string>& sigillate,
                                const std::function<bool()>& ferma, const AvanzamentoScansione& avanzamento) {
    avanzamento(passoCercoInTuttoIlDisco, 0, 0);
    const std::string radice = luoghi().diSistema("/System/Volumes/Data").string();
    const PostiDelDisco posti = postiDelDisco(casa);
    const std::set<dev_t> dispositivi = dispositiviDeiDati(radice);
    DiscoIntero disco;
    std::vector<std::string> perTeste;
    std::optional<std::string> segno;   // a folder below which no first bytes are read
    AlberoFts albero(radice, false);
    while (FTSENT* e = albero.prossimo()) {
        // Copied, because fts reuses the path's buffer as the walk moves on.
        const std::string percorso = e->fts_path;
        if (e->fts_info == FTS_D) {
            const bool fuori = !dispositivi.contains(e->fts_statp->st_dev);
            // After a stop request every further folder is skipped, so the walk runs out by itself
            // instead of being cut off.
            if (fuori || ferma() ||
                std::find(posti.maiVisitati.begin(), posti.maiVisitati.end(), percorso) != posti.maiVisitati.end()) {
                albero.salta(e);
                continue;
            }
            // Only the outermost such folder is remembered. If a nested one took its place,
            // leaving the inner folder would resume the reading of first bytes while still inside
            // the outer one.
            if (!segno && (sigillate.contains(percorso) ||
                           std::find(posti.senzaTeste.begin(), posti.senzaTeste.end(), percorso) != posti.senzaTeste.end()))
                segno = percorso;
            continue;
        }
        if (e->fts_info == FTS_DP) {
            // fts shows a folder a second time after its contents, which is when the mark can be
            // lifted.
            if (segno == percorso) segno.reset();
            continue;
        }
        // Links, devices, sockets and entries that could not be read end here, uncounted.
        if (e->fts_info != FTS_F || !S_ISREG(e->fts_statp->st_mode)) continue;
        const struct stat& s = *e->fts_statp;
        ++disco.conteggi.file;
        disco.conteggi.byte += s.st_size;
        // Any one reason is enough, and none of them looks at `segno`. The size limit concerns
        // only the shared folders: a larger file there can still qualify for the first bytes
        // below.
        if ((s.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) || haEstensioneCopione(e->fts_name) ||
            iniziaCon(percorso, posti.avvio) ||
            (s.st_size <= massimoByteDirettiDisco && iniziaCon(percorso, posti.condivisi)))
            disco.daEsaminare.push_back(percorso);
        else if (!segno && s.st_size >= minimoByteTesta && s.st_size <= massimoByteTesta)
            perTeste.push_back(percorso);
    }
    // A stopped walk returns what it has gathered, without starting on the first bytes.
    if (ferma()) return disco;
    leggiTesteDeiFile(perTeste, disco, ferma, avanzamento);
    return disco;
}

}  // namespace velto
