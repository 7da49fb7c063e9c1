#include "motore/Pulizia/RimuoviAlbero.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "motore/Pulizia/LimitiPulizia.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/VoceDiCartella.h"

namespace velto {
namespace {

using Stato = StatoVoce;

bool esamina(int cartella, const char* nome, Stato& s) {
    const auto letto = esaminaVoce(cartella, nome);
    if (!letto) return false;
    s = *letto;
    return true;
}

// A folder on the device and mount of the tree's top; a bind mount of the same
// device is told apart by its mount number.
bool stessoMontaggio(const Stato& a, const Stato& b) {
    if (a.dispositivo != b.dispositivo) return false;
    return !(a.montaggio && b.montaggio) || *a.montaggio == *b.montaggio;
}

// Opens the folder entry without following a link and checks that it is the
// folder that was examined, not one swapped in meanwhile.
DIR* apriCartella(int genitore, const char* nome, const Stato& atteso) {
    const int fd = ::openat(genitore, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_dev != atteso.dispositivo || st.st_ino != atteso.inode) {
        ::close(fd);
        return nullptr;
    }
    DIR* d = ::fdopendir(fd);
    if (!d) ::close(fd);
    return d;
}

bool puntoOPuntoPunto(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// Adds what the entry occupied to `tolti` when this call is what removed it.
bool togli(int cartella, const char* nome, int modo, std::int64_t liberabile, std::int64_t& tolti) {
    if (::unlinkat(cartella, nome, modo) == 0) {
        tolti += liberabile;
        return true;
    }
    return errno == ENOENT;   // gone meanwhile is gone
}

struct Livello {
    DIR* cartella;
    std::string nome;
    std::int64_t liberabile;
};

// Empties the open folder `radice` and every folder below it on the same
// mount, each folder removed once its entries are gone. One open folder per
// level, so memory does not grow with the number of files.
bool svuotaERimuovi(int genitore, const std::string& nome, DIR* radice, const Stato& cima, std::int64_t& tolti) {
    bool riuscito = true;
    std::vector<Livello> pila;
    pila.push_back({radice, nome, cima.liberabile});
    while (!pila.empty()) {
        DIR* d = pila.back().cartella;
        errno = 0;
        const dirent* voce = ::readdir(d);
        if (!voce) {
            if (errno != 0) riuscito = false;
            std::string finito = std::move(pila.back().nome);
            const std::int64_t suoi = pila.back().liberabile;
            ::closedir(d);
            pila.pop_back();
            const int sopra = pila.empty() ? genitore : ::dirfd(pila.back().cartella);
            if (!togli(sopra, finito.c_str(), AT_REMOVEDIR, suoi, tolti)) riuscito = false;
            continue;
        }
        if (puntoOPuntoPunto(voce->d_name)) continue;
        Stato s;
        if (!esamina(::dirfd(d), voce->d_name, s)) {
            if (errno != ENOENT) riuscito = false;
            continue;
        }
        if (!s.cartella) {
            if (!togli(::dirfd(d), voce->d_name, 0, s.liberabile, tolti)) riuscito = false;
            continue;
        }
        if (!stessoMontaggio(s, cima) || pila.size() >= LimitiPulizia::profonditaMassimaAlbero) {
            riuscito = false;   // left as it is: another file system, or too deep
            continue;
        }
        DIR* sotto = apriCartella(::dirfd(d), voce->d_name, s);
        if (!sotto) {
            riuscito = false;
            continue;
        }
        pila.push_back({sotto, voce->d_name, s.liberabile});
    }
    return riuscito;
}

std::pair<std::string, std::string> genitoreENome(std::string percorso) {
    while (percorso.size() > 1 && percorso.back() == '/') percorso.pop_back();
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos) return {".", percorso};
    return {barra == 0 ? "/" : percorso.substr(0, barra), percorso.substr(barra + 1)};
}

bool nomeValido(const std::string& nome) { return !nome.empty() && nome != "." && nome != ".."; }

// Removes the entry `nome` of the open folder `genitore`. A folder mounted
// there (another file system, or a bind mount) is not entered: removing its
// contents could never remove the mount point itself.
bool rimuoviVoce(int genitore, const std::string& nome, std::int64_t& tolti) {
    Stato s;
    if (!esamina(genitore, nome.c_str(), s)) return false;
    if (!s.cartella) {
        if (::unlinkat(genitore, nome.c_str(), 0) != 0) return false;
        tolti += s.liberabile;
        return true;
    }
    Stato sopra;
    if (!esamina(genitore, "", sopra) || !stessoMontaggio(s, sopra)) return false;
    DIR* d = apriCartella(genitore, nome.c_str(), s);
    return d && svuotaERimuovi(genitore, nome, d, s, tolti);
}

}  // namespace

bool rimuoviAlbero(const std::string& percorso) {
    std::int64_t tolti = 0;
    return rimuoviAlbero(percorso, tolti);
}

bool rimuoviAlbero(const std::string& percorso, std::int64_t& byteTolti) {
    const auto [cartella, nome] = genitoreENome(percorso);
    if (!nomeValido(nome)) return false;
    const int genitore = apriCartellaSenzaCollegamenti(cartella);
    if (genitore < 0) return false;
    const bool riuscito = rimuoviVoce(genitore, nome, byteTolti);
    ::close(genitore);
    return riuscito;
}

bool rimuoviVoceIn(int cartella, const std::string& nome) {
    std::int64_t tolti = 0;
    return rimuoviVoceIn(cartella, nome, tolti);
}

bool rimuoviVoceIn(int cartella, const std::string& nome, std::int64_t& byteTolti) {
    return nomeValido(nome) && rimuoviVoce(cartella, nome, byteTolti);
}

ConteggioSvuotati svuotaCartella(const std::string& cartella) {
    ConteggioSvuotati conta;
    const auto [sopra, nome] = genitoreENome(cartella);
    if (!nomeValido(nome)) return conta;
    const int genitore = apriCartellaSenzaCollegamenti(sopra);
    if (genitore < 0) return conta;
    const int fd = ::openat(genitore, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    ::close(genitore);
    if (fd < 0) return conta;
    // The names first, then the removals: the listing never sees its own work.
    std::vector<std::string> nomi;
    if (DIR* d = ::fdopendir(::fcntl(fd, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent* v = ::readdir(d)) {
            if (!puntoOPuntoPunto(v->d_name)) nomi.emplace_back(v->d_name);
        }
        ::closedir(d);
    }
    for (const auto& n : nomi) (rimuoviVoce(fd, n, conta.byte) ? conta.svuotati : conta.falliti) += 1;
    ::close(fd);
    return conta;
}

}  // namespace velto
