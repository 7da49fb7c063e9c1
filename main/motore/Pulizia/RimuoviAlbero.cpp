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
#include "piattaforma/Utenti.h"
#include "piattaforma/VoceDiCartella.h"

namespace velto {
namespace {

using Stato = StatoVoce;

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
        errno = ENOENT;   // the folder examined is no longer there
        return nullptr;
    }
    DIR* d = ::fdopendir(fd);
    if (!d) ::close(fd);
    return d;
}

bool puntoOPuntoPunto(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

struct Livello {
    DIR* cartella;
    std::string nome;
    bool restaQualcosa = false;   // an entry below stayed, so this folder cannot go
    std::int64_t liberabile = 0;  // what the folder itself frees once it goes
};

// The walk's tally: what went, and where and why something stayed. `sopra` is
// the path of the folder that holds the tree's top (empty: paths are relative).
class Conto {
public:
    Conto(EsitoRimozione& esito, std::string sopra) : esito_(esito), sopra_(std::move(sopra)) {}

    void tolto(const Stato& s) {
        ++esito_.fileTolti;
        esito_.byteTolti += s.liberabile;
    }

    void toltaCartella(std::int64_t liberabile) { esito_.byteTolti += liberabile; }

    // The entry `nome` of the open folder `cartella`, below the levels of `pila`,
    // stayed with `errore`.
    void resta(const std::vector<Livello>& pila, int cartella, const std::string& nome, int errore) {
        RimastoDopoRimozione r;
        r.percorso = percorso(pila, nome);
        r.errore = errore;
        if (errore == EACCES || errore == EPERM) chiDiAltri(cartella, nome, r);
        esito_.resta(std::move(r));
    }

private:
    std::string percorso(const std::vector<Livello>& pila, const std::string& nome) const {
        std::string p = sopra_;
        auto aggiungi = [&p](const std::string& parte) {
            if (!p.empty() && p.back() != '/') p += '/';
            p += parte;
        };
        for (const Livello& l : pila) aggiungi(l.nome);
        aggiungi(nome);
        return p;
    }

    // A refusal comes from an owner other than this user: the entry's, or the folder's that holds it.
    static void chiDiAltri(int cartella, const std::string& nome, RimastoDopoRimozione& r) {
        const std::uint32_t io = utenteCorrente();
        if (const auto s = esaminaVoce(cartella, nome); s && s->proprietario != io) {
            r.altroProprietario = s->proprietario;
        } else if (const auto c = esaminaVoce(cartella, ""); c && c->proprietario != io) {
            r.altroProprietario = c->proprietario;
            r.dellaCartella = true;
        }
    }

    EsitoRimozione& esito_;
    std::string sopra_;
};

// Unlinks one entry; gone meanwhile is gone. The errno of a failure, else 0.
// `daQui` says whether this call is what removed it, so only that is counted.
int togli(int cartella, const char* nome, int modo, bool& daQui) {
    daQui = ::unlinkat(cartella, nome, modo) == 0;
    if (daQui || errno == ENOENT) return 0;
    return errno;
}

// Empties the open folder `radice` and every folder below it on the same
// mount, each folder removed once its entries are gone. One open folder per
// level, so memory does not grow with the number of files.
void svuotaERimuovi(int genitore, const std::string& nome, DIR* radice, const Stato& cima, Conto& conto) {
    std::vector<Livello> pila;
    pila.push_back({radice, nome, false, cima.liberabile});
    auto segna = [&pila] {
        for (Livello& l : pila) l.restaQualcosa = true;
    };
    while (!pila.empty()) {
        DIR* d = pila.back().cartella;
        errno = 0;
        const dirent* voce = ::readdir(d);
        if (!voce) {
            const int letta = errno;
            Livello finito = std::move(pila.back());
            ::closedir(d);
            pila.pop_back();
            const int sopra = pila.empty() ? genitore : ::dirfd(pila.back().cartella);
            bool tolta = false;
            const int errore = togli(sopra, finito.nome.c_str(), AT_REMOVEDIR, tolta);
            if (tolta) conto.toltaCartella(finito.liberabile);
            // A folder kept by what stayed inside it is told through that.
            if (errore != 0 && !(finito.restaQualcosa && letta == 0)) {
                conto.resta(pila, sopra, finito.nome, letta != 0 ? letta : errore);
            }
            if (errore != 0) segna();
            continue;
        }
        if (puntoOPuntoPunto(voce->d_name)) continue;
        const int qui = ::dirfd(d);
        const std::optional<Stato> s = esaminaVoce(qui, voce->d_name);
        if (!s) {
            if (errno != ENOENT) conto.resta(pila, qui, voce->d_name, errno), segna();
            continue;
        }
        if (!s->cartella) {
            bool tolto = false;
            if (const int errore = togli(qui, voce->d_name, 0, tolto); errore != 0) conto.resta(pila, qui, voce->d_name, errore), segna();
            else if (tolto) conto.tolto(*s);
            continue;
        }
        if (!stessoMontaggio(*s, cima) || pila.size() >= LimitiPulizia::profonditaMassimaAlbero) {
            // Left as it is: another file system, or too deep.
            conto.resta(pila, qui, voce->d_name,
                        stessoMontaggio(*s, cima) ? RimastoDopoRimozione::troppoProfondo : EXDEV);
            segna();
            continue;
        }
        DIR* sotto = apriCartella(qui, voce->d_name, *s);
        if (!sotto) {
            conto.resta(pila, qui, voce->d_name, errno);
            segna();
            continue;
        }
        pila.push_back({sotto, voce->d_name, false, s->liberabile});
    }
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
void rimuoviVoce(int genitore, const std::string& nome, Conto& conto) {
    const auto s = esaminaVoce(genitore, nome);
    if (!s) return conto.resta({}, genitore, nome, errno);
    if (!s->cartella) {
        bool tolto = false;
        if (const int errore = togli(genitore, nome.c_str(), 0, tolto); errore != 0) conto.resta({}, genitore, nome, errore);
        else if (tolto) conto.tolto(*s);
        return;
    }
    const auto sopra = esaminaVoce(genitore, "");
    if (!sopra) return conto.resta({}, genitore, nome, errno);
    if (!stessoMontaggio(*s, *sopra)) return conto.resta({}, genitore, nome, EXDEV);
    DIR* d = apriCartella(genitore, nome.c_str(), *s);
    if (!d) return conto.resta({}, genitore, nome, errno);
    svuotaERimuovi(genitore, nome, d, *s, conto);
}

EsitoRimozione rimuoviVoceContando(int genitore, const std::string& sopra, const std::string& nome) {
    EsitoRimozione esito;
    Conto conto(esito, sopra);
    rimuoviVoce(genitore, nome, conto);
    return esito;
}

}  // namespace

void EsitoRimozione::resta(RimastoDopoRimozione r) {
    ++rimasti;
    if (primiRimasti.size() < rimastiRicordati) primiRimasti.push_back(std::move(r));
}

void EsitoRimozione::somma(const EsitoRimozione& altro) {
    fileTolti += altro.fileTolti;
    byteTolti += altro.byteTolti;
    rimasti += altro.rimasti;
    for (const auto& r : altro.primiRimasti)
        if (primiRimasti.size() < rimastiRicordati) primiRimasti.push_back(r);
}

EsitoRimozione rimuoviAlberoContando(const std::string& percorso) {
    const auto [cartella, nome] = genitoreENome(percorso);
    EsitoRimozione esito;
    if (!nomeValido(nome)) {
        esito.resta({percorso, EINVAL, std::nullopt, false});
        return esito;
    }
    const int genitore = apriCartellaSenzaCollegamenti(cartella);
    if (genitore < 0) {
        esito.resta({percorso, errno, std::nullopt, false});
        return esito;
    }
    esito = rimuoviVoceContando(genitore, cartella, nome);
    ::close(genitore);
    return esito;
}

bool rimuoviAlbero(const std::string& percorso) { return rimuoviAlberoContando(percorso).intero(); }

bool rimuoviAlbero(const std::string& percorso, std::int64_t& byteTolti) {
    const EsitoRimozione e = rimuoviAlberoContando(percorso);
    byteTolti += e.byteTolti;
    return e.intero();
}

bool rimuoviVoceIn(int cartella, const std::string& nome) {
    std::int64_t tolti = 0;
    return rimuoviVoceIn(cartella, nome, tolti);
}

bool rimuoviVoceIn(int cartella, const std::string& nome, std::int64_t& byteTolti) {
    if (!nomeValido(nome)) return false;
    const EsitoRimozione e = rimuoviVoceContando(cartella, {}, nome);
    byteTolti += e.byteTolti;
    return e.intero();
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
    std::string dentro = cartella;
    while (dentro.size() > 1 && dentro.back() == '/') dentro.pop_back();
    for (const auto& n : nomi) {
        const EsitoRimozione e = rimuoviVoceContando(fd, dentro, n);
        conta.byte += e.byteTolti;
        (e.intero() ? conta.svuotati : conta.falliti) += 1;
        if (!e.intero()) {
            conta.nonInteri.somma(e);
            if (e.fileTolti > 0) ++conta.inParte;
        }
    }
    ::close(fd);
    return conta;
}

}  // namespace velto
