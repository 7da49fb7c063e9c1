#include "piattaforma/FileAtomico.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/ScrittureDiVelto.h"

namespace velto {

namespace {

bool scrivi(const std::filesystem::path& file, std::initializer_list<std::string_view> pezzi,
           std::optional<mode_t> modo) {
    // Remembered before the file changes, so the watchdog never sees Velto's
    // own start-up entry before it knows it as Velto's.
    if (ScrittureDiVelto::voceDiAvvio(file)) {
        std::string intero;
        for (const std::string_view p : pezzi) intero.append(p);
        ScrittureDiVelto::ricorda(file, intero);
    }
    std::string modello = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(modello.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool riuscita = true;
    errno = 0;
    for (const std::string_view contenuto : pezzi)
        for (std::size_t scritti = 0; riuscita && scritti < contenuto.size();) {
            const ssize_t n = write(fd, contenuto.data() + scritti, contenuto.size() - scritti);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                riuscita = false;
                break;
            }
            scritti += static_cast<std::size_t>(n);
        }
    if (riuscita && modo && fchmod(fd, *modo) != 0) riuscita = false;
    if (riuscita && fsync(fd) != 0) riuscita = false;
    if (close(fd) != 0) riuscita = false;
    if (riuscita && std::rename(modello.c_str(), file.c_str()) != 0) riuscita = false;
    if (!riuscita) {
        // The caller may tell why: the failed step's error outlives the clean-up.
        const int errore = errno;
        unlink(modello.c_str());
        errno = errore;
    }
    return riuscita;
}

}  // namespace

bool scriviFileAtomico(const std::filesystem::path& file, std::string_view contenuto) {
    return scrivi(file, {contenuto}, std::nullopt);
}

bool scriviFileAtomico(const std::filesystem::path& file, std::string_view contenuto, std::filesystem::perms modo) {
    return scrivi(file, {contenuto}, static_cast<mode_t>(modo & std::filesystem::perms::mask));
}

bool scriviFileAtomico(const std::filesystem::path& file, std::initializer_list<std::string_view> pezzi) {
    return scrivi(file, pezzi, std::nullopt);
}

bool scriviFileAtomicoSenzaCollegamenti(const std::filesystem::path& file, std::string_view contenuto) {
    const Descrittore cartella(creaCartelleSenzaCollegamenti(file.parent_path().string(), 0700));
    if (!cartella.valido()) return false;
    // The process's own name of the open folder: the kernel goes to the
    // folder itself, whatever now stands at its path.
    const std::filesystem::path dentro =
        std::filesystem::path("/proc/self/fd") / std::to_string(cartella.get()) / file.filename();
    return scrivi(dentro, {contenuto}, std::nullopt);
}

}  // namespace velto
