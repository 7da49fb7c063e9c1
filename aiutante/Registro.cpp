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
    annotaRigaIn(file.string(), rigaRegistro(orologio().adesso(), messaggio), NomiAiutante::massimoByteAzioni);
}

std::optional<std::string> ContaRifiuti::conta(const std::string& chi, const std::string& riga) {
    std::lock_guard g(blocco_);
    const std::string chiave = voci_.size() < massimoProcessi || voci_.count(chi) ? chi : std::string("altri processi");
    Voce& v = voci_[chiave];
    ++v.visti;
    v.ultima = tagliataPerRiga(riga);
    if (v.visti == 1) {
        v.scritti = 1;
        return v.ultima;
    }
    std::uint64_t soglia = 10;
    while (soglia < v.visti && soglia <= UINT64_MAX / 10) soglia *= 10;
    if (v.visti != soglia) return std::nullopt;
    std::string conto = rigaConto(chiave, v);
    v.scritti = v.visti;
    return conto;
}

std::vector<std::string> ContaRifiuti::restanti() {
    std::lock_guard g(blocco_);
    std::vector<std::string> righe;
    for (const auto& [chi, v] : voci_)
        if (v.visti > v.scritti) righe.push_back(rigaConto(chi, v));
    voci_.clear();
    return righe;
}

std::string ContaRifiuti::rigaConto(const std::string& chi, const Voce& v) {
    return std::to_string(v.visti - v.scritti) + " rifiuti in più per " + chi + " (" + std::to_string(v.visti) +
           " in tutto), l'ultimo: " + v.ultima;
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
