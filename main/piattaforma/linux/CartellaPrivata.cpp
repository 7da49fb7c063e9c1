#include "piattaforma/CartellaPrivata.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <string>
#include <system_error>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// The folder itself, never a link in its place.
int apriCartella(const fs::path& p) { return open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

enum class Blocco { preso, altrui, nonSiPuo };

Blocco blocca(int cartella) {
    if (flock(cartella, LOCK_EX | LOCK_NB) == 0) return Blocco::preso;
    return errno == EWOULDBLOCK ? Blocco::altrui : Blocco::nonSiPuo;
}

bool ancoraAlSuoPosto(int cartella) {
    struct stat st {};
    return fstat(cartella, &st) == 0 && st.st_nlink > 0;
}

// Where the file system takes no locks (some network homes) only age tells a
// crash's leftover from a live copy's: no copy works on one folder for a day.
bool vecchiaDiUnGiorno(const fs::path& p) {
    std::error_code ec;
    const auto quando = fs::last_write_time(p, ec);
    return !ec && fs::file_time_type::clock::now() - quando > std::chrono::hours(24);
}

}  // namespace

std::optional<CartellaPrivata> CartellaPrivata::crea(std::string_view prefisso) {
    const fs::path base = luoghi().cacheApp();
    std::error_code ec;
    fs::create_directories(base, ec);
    // Another copy's sweep may take a folder between its making and its lock:
    // then it is gone, and a new one is made.
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        std::string modello = (base / (std::string(prefisso) + "XXXXXX")).string();
        if (!mkdtemp(modello.data())) return std::nullopt;   // mkdtemp makes it 0700
        const int cartella = apriCartella(modello);
        if (cartella >= 0 && blocca(cartella) != Blocco::altrui && ancoraAlSuoPosto(cartella))
            return CartellaPrivata(fs::path(modello), cartella);
        if (cartella >= 0) close(cartella);
    }
    return std::nullopt;
}

CartellaPrivata::CartellaPrivata(CartellaPrivata&& altra) noexcept
    : percorso_(std::move(altra.percorso_)), blocco_(altra.blocco_) {
    altra.percorso_.clear();
    altra.blocco_ = -1;
}

CartellaPrivata::~CartellaPrivata() {
    if (!percorso_.empty()) {
        std::error_code ec;
        fs::remove_all(percorso_, ec);   // never follows a link inside
    }
    if (blocco_ >= 0) close(blocco_);   // the lock goes only once the folder has
}

void spazzaCartellePrivate(std::string_view prefisso) {
    if (prefisso.empty()) return;
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(luoghi().cacheApp(), ec)) {
        const std::string nome = voce.path().filename().string();
        if (nome.size() != prefisso.size() + 6 || !nome.starts_with(prefisso)) continue;
        const int cartella = apriCartella(voce.path());
        if (cartella < 0) continue;   // not a folder, or a link
        const Blocco b = blocca(cartella);
        if (b == Blocco::preso || (b == Blocco::nonSiPuo && vecchiaDiUnGiorno(voce.path())))
            fs::remove_all(voce.path(), ec);
        close(cartella);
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
