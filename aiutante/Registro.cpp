#include "aiutante/Registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "aiutante/NomiAiutante.h"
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
    const auto file = luoghi().logAiutante();
    const auto cartella = file.parent_path();
    if (mkdir(cartella.c_str(), NomiAiutante::modoCartellaRegistro) == 0)
        chmod(cartella.c_str(), NomiAiutante::modoCartellaRegistro);
    // Appended, never replaced, never through a link someone put in its place.
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                        NomiAiutante::modoFileRegistro);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::string riga = rigaRegistro(orologio().adesso(), messaggio);
        [[maybe_unused]] const ssize_t n = write(fd, riga.data(), riga.size());
    }
    close(fd);
}

}  // namespace velto
