#include "piattaforma/CartellaPrivata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace fs = std::filesystem;

std::optional<CartellaPrivata> CartellaPrivata::crea(std::string_view prefisso) {
    const fs::path base = luoghi().cacheApp();
    std::error_code ec;
    fs::create_directories(base, ec);
    std::string modello = (base / (std::string(prefisso) + "XXXXXX")).string();
    if (!mkdtemp(modello.data())) return std::nullopt;   // mkdtemp makes it 0700
    return CartellaPrivata(fs::path(modello));
}

CartellaPrivata::CartellaPrivata(CartellaPrivata&& altra) noexcept : percorso_(std::move(altra.percorso_)) {
    altra.percorso_.clear();
}

CartellaPrivata::~CartellaPrivata() {
    if (percorso_.empty()) return;
    std::error_code ec;
    fs::remove_all(percorso_, ec);   // never follows a link inside
}

void spazzaCartellePrivate(std::string_view prefisso) {
    if (prefisso.empty()) return;
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(luoghi().cacheApp(), ec)) {
        const std::string nome = voce.path().filename().string();
        if (nome.size() == prefisso.size() + 6 && nome.starts_with(prefisso) && voce.is_directory(ec) &&
            !voce.is_symlink(ec))
            fs::remove_all(voce.path(), ec);
    }
}

std::optional<fs::path> creaCartellaAccanto(const fs::path& cartella, std::string_view prefisso) {
    std::string modello = (cartella / (std::string(prefisso) + "XXXXXX")).string();
    if (!mkdtemp(modello.data())) return std::nullopt;
    return fs::path(modello);
}

bool copiaFileRegolare(const fs::path& sorgente, const fs::path& destinazione) {
    const int in = open(sorgente.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    const int out = open(destinazione.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return false;
    }
    bool riuscita = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            riuscita = false;
            break;
        }
        for (ssize_t scritti = 0; scritti < n;) {
            const ssize_t w = write(out, buffer + scritti, static_cast<std::size_t>(n - scritti));
            if (w <= 0) {
                riuscita = false;
                break;
            }
            scritti += w;
        }
        if (!riuscita) break;
    }
    close(in);
    if (close(out) != 0) riuscita = false;
    return riuscita;
}

}  // namespace velto
