#include "motore/Analisi/Sorgenti/Doppioni.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <regex>
#include <set>
#include <tuple>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/ImpronteDoppioni.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Formato/CifreEsadecimali.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

bool stessoStato(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// Reads exactly `quanti` bytes, or fails.
bool leggiTutto(int fd, unsigned char* dove, std::size_t quanti) {
    std::size_t letti = 0;
    while (letti < quanti) {
        const ssize_t n = ::read(fd, dove + letti, quanti - letti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        letti += static_cast<std::size_t>(n);
    }
    return true;
}

double tempoModifica(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<double>(st.st_mtime) : 0;
}

struct GruppoImpronta {
    std::string chiave;
    std::vector<std::string> percorsi;
};

bool inDownload(const std::string& p, const std::vector<std::string>& download) {
    return std::any_of(download.begin(), download.end(), [&](const std::string& d) { return p.starts_with(d); });
}

// Whether the copy at `p` is the one to keep: kept paths of earlier items
// first, then paths no item offers, outside Downloads, outside "dist", in an
// "export" folder, older.

auto chiaveTenuta(const std::string& p, const std::set<std::string>& tenuti, const std::set<std::string>& proposti,
                  const std::vector<std::string>& download) {
    std::string basso = p;
    for (char& c : basso)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::make_tuple(!tenuti.contains(p), proposti.contains(p), inDownload(p, download),
                           p.find("/dist/") != std::string::npos, basso.find("export") == std::string::npos,
                           tempoModifica(p));
}

// The Downloads folders, each with its final "/".
std::vector<std::string> cartelleDownload() {
    std::vector<std::string> download;
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) download.push_back(c.string() + "/");
    return download;
}

void aggiungiDoppione(const CorsaDelGiro& corsa, const GruppoImpronta& g, const std::set<std::string>& tenuti,
                      const std::set<std::string>& proposti, const std::vector<std::string>& download) {
    std::vector<std::pair<decltype(chiaveTenuta("", tenuti, proposti, download)), std::string>> ordinati;
    for (const auto& p : g.percorsi) ordinati.emplace_back(chiaveTenuta(p, tenuti, proposti, download), p);
    std::stable_sort(ordinati.begin(), ordinati.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string tenuto = ordinati.front().second;
    std::vector<std::string> copie;
    for (std::size_t i = 1; i < ordinati.size(); ++i) {
        const std::string& p = ordinati[i].second;
        if (!tenuti.contains(p) && !proposti.contains(p)) copie.push_back(p);
    }
    if (copie.empty()) return;
    const bool intera = g.chiave.starts_with("pieno");
    Ritrovamento r;
    r.grado = 3;
    r.gruppo = "Doppioni";
    r.titolo = titoloDoppione(tenuto.substr(tenuto.rfind('/') + 1), copie.size());
    r.byte = pesaPercorsi(copie);
    r.spiegazione = spiegaDoppioni(intera, relativoACasa(tenuto, corsa.casa));
    r.cosaPerdi = perdiDoppioni;
    r.azione = VoceSpazio::Azione::cestino();
    // Files that agree only in their first bytes may differ further on: never chosen for the user.
    r.consigliato = intera && std::any_of(copie.begin(), copie.end(),
                                          [&](const std::string& p) { return inDownload(p, download); });
    r.tengo = tenuto;
    r.percorsi = std::move(copie);
    corsa.voci->aggiungi(std::move(r));
}

// The fingerprint of the open file `fd`, under the rules of improntaDoppione.
std::optional<std::string> improntaDi(int fd, std::int64_t dimensione, std::optional<std::int64_t> limiteByte) {
    struct stat prima {};
    if (::fstat(fd, &prima) != 0 || !S_ISREG(prima.st_mode) || prima.st_size != dimensione) return std::nullopt;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contesto(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!contesto || EVP_DigestInit_ex(contesto.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    const std::int64_t daLeggere = limiteByte ? std::min(*limiteByte, dimensione) : dimensione;
    // Several files are read at once: a small piece each keeps the run light.
    std::vector<unsigned char> pezzo(static_cast<std::size_t>(limiti::pezzoDoppioneByte));
    for (std::int64_t letti = 0; letti < daLeggere;) {
        const auto quanti = static_cast<std::size_t>(std::min<std::int64_t>(limiti::pezzoDoppioneByte, daLeggere - letti));
        if (!leggiTutto(fd, pezzo.data(), quanti)) return std::nullopt;
        EVP_DigestUpdate(contesto.get(), pezzo.data(), quanti);
        letti += static_cast<std::int64_t>(quanti);
    }
    // A whole file must end where its size says.
    if (!limiteByte || *limiteByte >= dimensione) {
        unsigned char oltre = 0;
        ssize_t n = 0;
        do n = ::read(fd, &oltre, 1);
        while (n < 0 && errno == EINTR);
        if (n != 0) return std::nullopt;
    }
    struct stat dopo {};
    if (::fstat(fd, &dopo) != 0 || !stessoStato(prima, dopo)) return std::nullopt;
    unsigned char impronta[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(contesto.get(), impronta, &lunghezza) != 1) return std::nullopt;
    return esadecimale({impronta, lunghezza});
}


// The SHA-256 of the first and last blocks of the open file `fd`.
std::optional<std::string> improntaEstremiDi(int fd, std::int64_t dimensione) {
    struct stat prima {};
    if (::fstat(fd, &prima) != 0 || !S_ISREG(prima.st_mode) || prima.st_size != dimensione) return std::nullopt;
    const std::int64_t blocco = std::min(limiti::bloccoEstremiByte, dimensione);
    std::vector<unsigned char> dati(static_cast<std::size_t>(2 * blocco));
    for (const auto& [dove, da] : {std::pair<std::int64_t, off_t>{0, 0}, {blocco, dimensione - blocco}}) {
        std::int64_t letti = 0;
        while (letti < blocco) {
            const ssize_t n = ::pread(fd, dati.data() + dove + letti, static_cast<std::size_t>(blocco - letti), da + letti);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            letti += n;
        }
    }
    struct stat dopo {};
    if (::fstat(fd, &dopo) != 0 || !stessoStato(prima, dopo)) return std::nullopt;
    unsigned char impronta[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_Digest(dati.data(), dati.size(), impronta, &lunghezza, EVP_sha256(), nullptr) != 1) return std::nullopt;
    return esadecimale({impronta, lunghezza});
}

// A file of a size shared with others, with what the search decided for it.
struct Candidato {
    const std::string* percorso = nullptr;
    std::int64_t dimensione = 0;
    bool intera = false;      // the whole file is fingerprinted, not its first bytes
    bool daLeggere = true;    // false once its first and last blocks show it has no twin
    std::optional<std::string> impronta;
    std::optional<std::string> estremi;        // of a whole-file candidate
    std::optional<ChiaveDoppione> chiave;      // a whole-file candidate as found before any read
    ImpronteDoppioni::Impronte ricordate;      // what the last runs read of it unchanged
};

// Every comparable file of every size shared by two or more, largest size
// first. Whether a file is read whole depends only on the sizes before it, so
// the choice is the same however the reading is spread over the cores.
std::vector<Candidato> candidatiDoppioni(const std::map<std::int64_t, std::vector<std::string>>& perDimensione,
                                         bool profondo) {
    static const std::regex esclusi(R"(\.(app|framework|bundle|xcarchive|photoslibrary)/|/\.git/|/\.claude/worktrees/|/\.lavori/)");
    std::vector<std::string> tutti;
    for (const auto& [dimensione, percorsi] : perDimensione)
        if (percorsi.size() >= 2) tutti.insert(tutti.end(), percorsi.begin(), percorsi.end());
    const std::vector<char> intoccabili = percorsiIntoccabili(tutti);
    std::size_t dopo = tutti.size();   // the paths are judged from the largest size down
    std::vector<Candidato> candidati;
    std::int64_t budget = 0;
    for (auto it = perDimensione.rbegin(); it != perDimensione.rend(); ++it) {
        const auto& [dimensione, percorsi] = *it;
        if (percorsi.size() < 2) continue;
        dopo -= percorsi.size();
        for (std::size_t k = 0; k < percorsi.size(); ++k) {
            const std::string& p = percorsi[k];
            if (intoccabili[dopo + k] || std::regex_search(p, esclusi)) continue;
            const bool intera = profondo || budget < limiti::budgetImpronteByte;
            if (intera) budget += dimensione;
            candidati.push_back({&p, dimensione, intera, true, std::nullopt, std::nullopt, std::nullopt, {}});
        }
    }
    return candidati;
}

// A whole fingerprint can only match where the first and last blocks match:
// a file whose ends are unlike every other of its size (or cannot be read) is
// not read further. First-bytes fingerprints are cheap already and keep their own rule.
void scartaConTestaECodaUniche(std::vector<Candidato>& candidati) {
    std::vector<Candidato*> interi;
    for (auto& c : candidati)
        if (c.intera) interi.push_back(&c);
    perOgniInParallelo(interi.size(), [&](std::size_t i) {
        Candidato& c = *interi[i];
        if (!c.ricordate.estremi.empty()) c.estremi = c.ricordate.estremi;
        else c.estremi = improntaEstremi(*c.percorso, c.dimensione);
    });
    std::map<std::pair<std::int64_t, std::string>, int> quanti;
    for (const Candidato* c : interi)
        if (c->estremi) ++quanti[{c->dimensione, *c->estremi}];
    for (Candidato* c : interi) c->daLeggere = c->estremi && quanti[{c->dimensione, *c->estremi}] >= 2;
}

// What the last runs read of the whole-file candidates that did not change since.
void cercaRicordate(std::vector<Candidato>& candidati, ImpronteDoppioni& ricordate) {
    for (auto& c : candidati) {
        if (!c.intera) continue;
        c.chiave = chiaveDoppione(*c.percorso);
        if (c.chiave && c.chiave->dimensione == c.dimensione) c.ricordate = ricordate.cerca(*c.chiave);
    }
}

// Keeps what was read now of each whole-file candidate still as it was found.
void ricordaLette(const std::vector<Candidato>& candidati, ImpronteDoppioni& ricordate) {
    for (const auto& c : candidati) {
        if (!c.intera || !c.chiave || c.chiave->dimensione != c.dimensione) continue;
        const std::string estremi = c.estremi && c.ricordate.estremi.empty() ? *c.estremi : std::string();
        const std::string intera = c.impronta && c.ricordate.intera.empty() ? *c.impronta : std::string();
        if (estremi.empty() && intera.empty()) continue;
        if (chiaveDoppione(*c.percorso) == c.chiave) ricordate.ricorda(*c.chiave, estremi, intera);
    }
}

}  // namespace

std::optional<std::string> improntaDoppione(const std::string& percorso, std::int64_t dimensione,
                                            std::optional<std::int64_t> limiteByte) {
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto impronta = improntaDi(fd, dimensione, limiteByte);
    ::close(fd);
    return impronta;
}

std::optional<std::string> improntaEstremi(const std::string& percorso, std::int64_t dimensione) {
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto impronta = improntaEstremiDi(fd, dimensione);
    ::close(fd);
    return impronta;
}

void guardaDoppioni(const CorsaDelGiro& corsa, const std::map<std::int64_t, std::vector<std::string>>& perDimensione) {
    std::set<std::string> tenuti;
    std::set<std::string> proposti;
    for (const auto& v : corsa.voci->elenco()) {
        if (v.tengo) tenuti.insert(*v.tengo);
        proposti.insert(v.percorsi.begin(), v.percorsi.end());
    }
    auto candidati = candidatiDoppioni(perDimensione, corsa.grado == GradoControllo::profondo);
    ImpronteDoppioni ricordate(corsa.fileImpronteDoppioni);
    ricordate.carica();
    cercaRicordate(candidati, ricordate);
    scartaConTestaECodaUniche(candidati);
    std::vector<Candidato*> daLeggere;
    for (auto& c : candidati) {
        if (!c.daLeggere) continue;
        if (c.intera && !c.ricordate.intera.empty()) c.impronta = c.ricordate.intera;
        else daLeggere.push_back(&c);
    }
    perOgniInParallelo(daLeggere.size(), [&](std::size_t i) {
        Candidato& c = *daLeggere[i];
        c.impronta = c.intera ? improntaDoppione(*c.percorso, c.dimensione)
                              : improntaDoppione(*c.percorso, c.dimensione, limiti::prefissoImprontaByte);
    });
    ricordaLette(candidati, ricordate);
    ricordate.salva();
    // Groups are put together in the order of the candidates, largest size first.
    const std::vector<std::string> download = cartelleDownload();
    for (std::size_t inizio = 0; inizio < candidati.size();) {
        std::size_t fine = inizio;
        while (fine < candidati.size() && candidati[fine].dimensione == candidati[inizio].dimensione) ++fine;
        std::vector<GruppoImpronta> gruppi;
        for (std::size_t i = inizio; i < fine; ++i) {
            const Candidato& c = candidati[i];
            if (!c.impronta) continue;
            const std::string chiave = (c.intera ? "pieno:" : "parziale:") + *c.impronta;
            auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const GruppoImpronta& x) { return x.chiave == chiave; });
            if (g == gruppi.end()) gruppi.push_back({chiave, {*c.percorso}});
            else g->percorsi.push_back(*c.percorso);
        }
        for (const auto& g : gruppi)
            if (g.percorsi.size() >= 2) aggiungiDoppione(corsa, g, tenuti, proposti, download);
        inizio = fine;
    }
}

}  // namespace velto
