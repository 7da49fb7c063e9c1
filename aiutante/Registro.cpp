#include "aiutante/Registro.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"

namespace velto {

std::string rigaRegistro(std::chrono::system_clock::time_point quando, const std::string& messaggio) {
    const std::time_t t = std::chrono::system_clock::to_time_t(quando);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char ora[32];
    std::strftime(ora, sizeof ora, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(ora) + " " + senzaACapo(messaggio) + "\n";
}

void annotaRegistro(const std::string& messaggio) {
    annotaRigaIn(luoghi().logAiutante().string(), rigaRegistro(orologio().adesso(), messaggio),
                 NomiAiutante::massimoByteRegistro);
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

}  // namespace

void annotaRigaIn(const std::string& file, const std::string& riga, std::size_t massimoByte) {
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
            // The older half goes aside whole; the lock is held until then.
            if (renameat(dir.get(), nome.c_str(), dir.get(), (nome + ".1").c_str()) != 0) return;
            continue;
        }
        // A log just made has the log's mode, whatever the umask of the run (the password's way has 077).
        if (st.st_size == 0) fchmod(fd, NomiAiutante::modoFileRegistro);
        [[maybe_unused]] const ssize_t n = write(fd, riga.data(), riga.size());
        return;
    }
}

}  // namespace velto
