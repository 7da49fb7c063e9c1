#include "aiutante/Registro.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <vector>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"

namespace velto {

std::string tagliataPerRiga(std::string messaggio, std::size_t massimo) {
    constexpr std::string_view taglio = "…";
    if (messaggio.size() <= massimo) return messaggio;
    std::size_t fine = massimo > taglio.size() ? massimo - taglio.size() : 0;
    while (fine > 0 && (static_cast<unsigned char>(messaggio[fine]) & 0xC0) == 0x80) --fine;
    messaggio.resize(fine);
    return messaggio + std::string(taglio);
}

std::string rigaRegistro(std::chrono::system_clock::time_point quando, const std::string& messaggio) {
    const std::time_t t = std::chrono::system_clock::to_time_t(quando);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char ora[32];
    std::strftime(ora, sizeof ora, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string prima = std::string(ora) + " ";
    // Only the head is turned into one line: a caller's megabyte costs no more than its first bytes.
    std::string_view testa = messaggio;
    if (testa.size() > 4 * massimoByteRiga) testa = testa.substr(0, 4 * massimoByteRiga);
    return tagliataPerRiga(prima + senzaACapo(testa), massimoByteRiga - 1) + "\n";
}

void annotaRegistro(const std::string& messaggio) {
    annotaRigaIn(luoghi().logAiutante().string(), rigaRegistro(orologio().adesso(), messaggio),
                 NomiAiutante::massimoByteRegistro);
}

void annotaAzione(const std::string& messaggio) {
    const auto file = luoghi().logAiutante().parent_path() / std::string(NomiAiutante::fileAzioni);
    annotaRigaIn(file.string(), rigaRegistro(orologio().adesso(), messaggio), NomiAiutante::massimoByteAzioni,
                 [](std::string_view m) { return !rigaDiServizio(m); });
}

bool rigaDiServizio(std::string_view m) {
    return m.starts_with(prefissoSpento) || m.starts_with(prefissoAcceso) || m.starts_with(prefissoFermato) ||
           m.starts_with(prefissoCambi);
}

namespace {

// The log file open for appending and locked, unless another writer moved it
// aside meanwhile (then the folder names a new one, to open in its turn).
struct LogAperto {
    Descrittore fd;
    bool spostato = false;
};

LogAperto apriBloccato(int cartella, const std::string& nome) {
    LogAperto l;
    l.fd = Descrittore(openat(cartella, nome.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                              NomiAiutante::modoFileRegistro));
    struct stat aperto {}, nominato {};
    if (!l.fd.valido() || fstat(l.fd.get(), &aperto) != 0 || !S_ISREG(aperto.st_mode)) return {};
    while (flock(l.fd.get(), LOCK_EX) != 0)
        if (errno != EINTR) return {};
    l.spostato = fstatat(cartella, nome.c_str(), &nominato, AT_SYMLINK_NOFOLLOW) != 0 ||
                 nominato.st_ino != aperto.st_ino || nominato.st_dev != aperto.st_dev;
    return l;
}

// A whole small file of this folder, never through a link; empty when it is
// not there or not a regular file. At most `massimo` bytes, its newest.
std::string leggiCoda(int cartella, const std::string& nome, std::size_t massimo) {
    const Descrittore fd(openat(cartella, nome.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!fd.valido() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto dimensione = static_cast<std::size_t>(st.st_size);
    const std::size_t da = dimensione > massimo ? dimensione - massimo : 0;
    std::string testo(dimensione - da, '\0');
    std::size_t letti = 0;
    while (letti < testo.size()) {
        const ssize_t n = pread(fd.get(), testo.data() + letti, testo.size() - letti, static_cast<off_t>(da + letti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += static_cast<std::size_t>(n);
    }
    testo.resize(letti);
    // A tail cut inside a line starts at the next one.
    if (da > 0) {
        const auto a = testo.find('\n');
        testo.erase(0, a == std::string::npos ? testo.size() : a + 1);
    }
    return testo;
}

// The time and blank before each line's message.
constexpr std::size_t primaDelMessaggio = 21;

// The old ".1"'s lines to keep, then the log's: what stays where the old
// ".1" was. Past twice `massimo` of kept lines, the oldest of them go.
std::string vecchioETenute(const std::string& vecchio, const std::string& log, std::size_t massimo,
                           const RigaDaTenere& tieni) {
    std::vector<std::string_view> tenute;
    std::size_t byteTenuti = 0;
    for (std::size_t a = 0; a < vecchio.size();) {
        const auto fine = vecchio.find('\n', a);
        const std::size_t b = fine == std::string::npos ? vecchio.size() : fine + 1;
        const std::string_view riga(vecchio.data() + a, b - a);
        if (riga.size() > primaDelMessaggio && tieni(riga.substr(primaDelMessaggio))) {
            tenute.push_back(riga);
            byteTenuti += riga.size();
        }
        a = b;
    }
    std::size_t primo = 0;
    while (primo < tenute.size() && byteTenuti > 2 * massimo) byteTenuti -= tenute[primo++].size();
    std::string nuovo;
    nuovo.reserve(byteTenuti + log.size());
    for (std::size_t i = primo; i < tenute.size(); ++i) nuovo += tenute[i];
    return nuovo + log;
}

// The log's lines move to ".1" beside the old ".1"'s lines to keep, written
// whole before the log starts afresh (a cut between the two steps leaves the
// lines twice, never none). The lock on the log is held throughout.
bool ruotaTenendo(int cartella, const std::string& nome, int log, std::size_t massimo, const RigaDaTenere& tieni) {
    struct stat st {};
    if (fstat(log, &st) != 0) return false;
    const std::string attuale = leggiCoda(cartella, nome, static_cast<std::size_t>(st.st_size));
    const std::string nuovo = vecchioETenute(leggiCoda(cartella, nome + ".1", 4 * massimo), attuale, massimo, tieni);
    const std::string temporaneo = nome + ".1.nuovo";
    unlinkat(cartella, temporaneo.c_str(), 0);
    const Descrittore fd(openat(cartella, temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                NomiAiutante::modoFileRegistro));
    if (!fd.valido()) return false;
    fchmod(fd.get(), NomiAiutante::modoFileRegistro);
    std::size_t scritti = 0;
    while (scritti < nuovo.size()) {
        const ssize_t n = write(fd.get(), nuovo.data() + scritti, nuovo.size() - scritti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            unlinkat(cartella, temporaneo.c_str(), 0);
            return false;
        }
        scritti += static_cast<std::size_t>(n);
    }
    if (renameat(cartella, temporaneo.c_str(), cartella, (nome + ".1").c_str()) != 0) {
        unlinkat(cartella, temporaneo.c_str(), 0);
        return false;
    }
    return ftruncate(log, 0) == 0;
}

}  // namespace

void annotaRigaIn(const std::string& file, const std::string& riga, std::size_t massimoByte,
                  const RigaDaTenere& tieniDelVecchio) {
    const std::filesystem::path percorso(file);
    const std::string cartella = percorso.parent_path().string();
    const std::string nome = percorso.filename().string();
    if (mkdir(cartella.c_str(), NomiAiutante::modoCartellaRegistro) == 0)
        chmod(cartella.c_str(), NomiAiutante::modoCartellaRegistro);
    const Descrittore dir(open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!dir.valido() || fstat(dir.get(), &st) != 0 || st.st_uid != geteuid()) return;
    // A few turns at most: each one a writer that moved the log aside meanwhile.
    for (int giro = 0; giro < 4; ++giro) {
        const LogAperto log = apriBloccato(dir.get(), nome);
        if (log.spostato) continue;
        const int fd = log.fd.get();
        if (!log.fd.valido() || fstat(fd, &st) != 0) return;
        if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) + riga.size() > massimoByte) {
            if (tieniDelVecchio) {
                if (!ruotaTenendo(dir.get(), nome, fd, massimoByte, tieniDelVecchio)) return;
                st.st_size = 0;
            } else {
                // The older half goes aside whole; the lock is held until then.
                if (renameat(dir.get(), nome.c_str(), dir.get(), (nome + ".1").c_str()) != 0) return;
                continue;
            }
        }
        // A log just made has the log's mode, whatever the umask of the run (the password's way has 077).
        if (st.st_size == 0) fchmod(fd, NomiAiutante::modoFileRegistro);
        [[maybe_unused]] const ssize_t n = write(fd, riga.data(), riga.size());
        return;
    }
}

}  // namespace velto
