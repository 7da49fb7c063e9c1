/*
 * Measures disk space in the background for the analysis: named groups of paths, the Library, what
 * a Homebrew cleanup would free, and unused languages and Intel code inside apps. The avvia
 * methods start their work through avviaNelGruppo and pass shared_from_this(), so the objects must
 * be owned by a shared_ptr. MisureInParallelo and LibreriaInParallelo guard their progress with a
 * lock, so parte can be asked while the work goes on. The weighing and parsing themselves are
 * mostly in free functions that know nothing of these objects.
 */
#include "motore/Analisi/MisuratoriParalleli.h"

#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <unordered_set>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/MisureRicordate.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/FirmaCodice.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

constexpr const char* percorsoBrew = "/opt/homebrew/bin/brew";
constexpr std::string_view prefissoLibreria = "libreria:";

// Without a set of reserved folders no path counts as reserved.
bool eRiservata(const std::string& percorso) {
    const auto r = cartelleRiservate();
    return r && r->contains(percorso);
}

// Returns fewer bytes than asked when the file ends early, and an empty text when it cannot be
// opened, as happens with a link.
std::string leggiTesta(const char* percorso, std::size_t massimo) {
    const int fd = ::open(percorso, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string b(massimo, '\0');
    std::size_t letti = 0;
    while (letti < massimo) {
        const ssize_t n = ::read(fd, b.data() + letti, massimo - letti);
        // A read interrupted by a signal has failed without reaching the end, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += static_cast<std::size_t>(n);
    }
    ::close(fd);
    b.resize(letti);
    return b;
}

// Expects a name ending in ".lproj", whose six characters are cut off. "pt_BR.lproj" is looked up
// as "pt_br" and then as "pt", so keeping a language keeps its regional variants.
bool eLinguaTenuta(const std::string& nomeCartella, const std::set<std::string>& tenute) {
    const std::string lingua = minuscolo(nomeCartella.substr(0, nomeCartella.size() - 6));
    if (tenute.contains(lingua)) return true;
    return tenute.contains(lingua.substr(0, lingua.find('_')));
}


std::int64_t misuraGruppo(const GruppoDaMisurare& g) {
    senzaMaterializzare();
    std::int64_t somma = 0;
    // Folders with nothing left out are measured together, each by many
    // workers: a cold walk of a big tree such as /usr waits on many reads at once.
    std::vector<std::string> insieme;
    for (const auto& p : g.percorsi) {
        // The prefix marks a Library to be weighed in pieces by pesaLibreria; the rest of the text
        // is its path.
        if (p.starts_with(prefissoLibreria)) somma += pesaLibreria(p.substr(prefissoLibreria.size()));
        else if (!g.esclusi.empty()) somma += MisureRicordate::condivise().misura(p, g.esclusi);
        else insieme.push_back(p);
    }
    for (const std::int64_t byte : MisureRicordate::condivise().misuraInsieme(insieme)) somma += byte;
    return somma;
}

}  // namespace

// Reads the figure out of brew's closing sentence: "free approximately 1.5GB" gives 1.5 ×
// 1073741824 = 1610612736. Without that sentence there is no result.
std::optional<std::int64_t> byteDaPuliziaBrew(const std::string& testo) {
    static const std::regex figura(R"(free approximately ([\d.]+)([KMG]B))");
    std::smatch m;
    if (!std::regex_search(testo, m, figura)) return std::nullopt;
    const std::string numero = m[1].str();
    double valore = 0;
    const auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    // A figure that is not wholly a number, such as "1.2.3", counts as zero.
    if (errore != std::errc() || fine != numero.data() + numero.size() || !std::isfinite(valore)) valore = 0;
    const std::string unita = m[2].str();
    const double moltiplicatore = unita == "GB" ? 1073741824.0 : unita == "MB" ? 1048576.0 : 1024.0;
    const double byte = valore * moltiplicatore;
    // The bound lies just under the largest 64-bit signed value, so the conversion below cannot
    // overflow.
    if (!(byte >= 0) || byte >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(byte);
}

std::int64_t byteIntelNellaTesta(std::string_view testa) {
    const auto pezzi = architettureUniversali(testa);
    if (!pezzi) return 0;
    std::int64_t intel = 0;
    for (const auto& p : *pezzi) {
        // Setting the 64-bit flag before comparing lets 32-bit and 64-bit Intel slices match
        // alike.
        if ((p.tipoCpu | cpuBit64) != cpuIntel) continue;
        // The size is whatever the file's header claims; one that does not fit the signed sum is
        // passed over.
        if (p.byte > static_cast<std::uint64_t>(INT64_MAX)) continue;
        intel += static_cast<std::int64_t>(p.byte);
    }
    return intel;
}

// Builds the lowercase forms that eLinguaTenuta looks up: "pt-BR" adds "pt-br", "pt" and "pt_br".
// The base folder, English and Italian are kept whatever the preferences say.
std::set<std::string> lingueTenute(const std::vector<std::string>& preferite) {
    std::set<std::string> tenute{"base", "en", "english", "it", "italian"};
    for (const auto& codice : preferite) {
        const std::string c = minuscolo(codice);
        tenute.insert(c);
        tenute.insert(c.substr(0, c.find('-')));
        std::string sottolineato = c;
        for (char& ch : sottolineato)
            if (ch == '-') ch = '_';
        tenute.insert(sottolineato);
    }
    return tenute;
}

// The AppleLanguages setting wins when it names a language. Otherwise the LANGUAGE entries come
// first and the locale last: "it:en_GB" with locale it_IT gives "it", "en_GB", "it-IT".
std::vector<std::string> linguepreferite() {
    std::vector<std::string> lingue;
    if (const auto lista = Impostazioni::globali().lista("AppleLanguages")) {
        for (const auto& v : *lista)
            if (const auto* t = std::get_if<std::string>(&v.valore)) lingue.push_back(*t);
    }
    if (!lingue.empty()) return lingue;
    if (const auto l = variabileDiAmbiente("LANGUAGE"); l && !l->empty()) {
        const std::string& tutte = *l;
        for (std::size_t i = 0; i <= tutte.size();) {
            const std::size_t fine = std::min(tutte.find(':', i), tutte.size());
            // Empty stretches, as in "it::en", are skipped.
            if (fine > i) lingue.push_back(tutte.substr(i, fine - i));
            i = fine + 1;
        }
    }
    std::string locale = lingua().locale;
    for (char& c : locale)
        if (c == '_') c = '-';
    if (!locale.empty()) lingue.push_back(locale);
    return lingue;
}

// Adds to both totals without resetting them, so the caller sets their starting values.
void guardaDentroLeApp(const std::vector<std::string>& radici, const std::set<std::string>& tenute,
                       std::int64_t& lingue, std::int64_t& intel) {
    for (const auto& radice : radici) {
        AlberoFts albero(radice);
        while (FTSENT* e = albero.prossimo()) {
            if (e->fts_info == FTS_F && e->fts_statp) {
                const auto& st = *e->fts_statp;
                // Mode and size come from the walk itself, so files that cannot qualify are never
                // opened.
                if ((st.st_mode & 0111) == 0 || st.st_size < limiti::eseguibileMinimoByte) continue;
                const std::string testa = leggiTesta(e->fts_path, limiti::testaEseguibileByte);
                // The header of a universal binary takes eight bytes, so a shorter head has
                // nothing to parse.
                if (testa.size() >= 8) intel += byteIntelNellaTesta(testa);
            } else if (e->fts_info == FTS_D && e->fts_level > 0) {
                const std::string nome = e->fts_name;
                if (!nome.ends_with(".lproj")) continue;
                if (!eLinguaTenuta(nome, tenute)) {
                    if (const auto peso = pesaPercorso(e->fts_path)) lingue += peso->contato;
                }
                // Skipped in both cases: a kept language needs no look inside, and any other has
                // just been weighed whole.
                albero.salta(e);
            }
        }
    }
}

std::int64_t pesaAllocato(const std::string& percorso) {
    AlberoFts albero(percorso);
    if (!albero.aperto()) return 0;
    std::int64_t somma = 0;
    std::set<std::pair<dev_t, ino_t>> collegati;
    while (FTSENT* e = albero.prossimo()) {
        switch (e->fts_info) {
            // The walk meets a folder before and after its contents; leaving out the second visit
            // keeps its blocks from being counted twice.
            case FTS_DP:
            case FTS_DNR:
            case FTS_ERR:
            case FTS_NS:
            case FTS_NSOK:
            case FTS_DC:
                continue;
            default:
                break;
        }
        if (!e->fts_statp) continue;
        const auto& st = *e->fts_statp;
        // Later names of a file already met add nothing: three names of a 4096-byte file count
        // 4096. Folders are exempt, since their link count can exceed one without a second name.
        // The device is part of the key because inode numbers repeat across file systems.
        if (!S_ISDIR(st.st_mode) && st.st_nlink >= 2 && !collegati.insert({st.st_dev, st.st_ino}).second) continue;
        // st_blocks counts units of 512 bytes, whatever the block size of the file system.
        somma += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return somma;
}

// Splits the Library two levels down, so that Caches/a and Caches/b are separate jobs and one
// large folder does not hold up a single thread. Reserved folders are left out whole.
std::int64_t pesaLibreria(const std::string& libreria) {
    std::int64_t cima = 0;
    std::vector<std::string> lavori;
    for (const auto& nome : elencaCartella(libreria)) {
        const std::string e = libreria + "/" + nome;
        struct stat st {};
        if (::lstat(e.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (eRiservata(e)) continue;
            std::error_code ec;
            for (std::filesystem::directory_iterator it(e, ec), fine; !ec && it != fine; it.increment(ec))
                lavori.push_back(e + "/" + it->path().filename().string());
        } else {
            cima += static_cast<std::int64_t>(st.st_blocks) * 512;
        }
    }
    // Each job writes its own slot, so no lock is needed and the sum is taken afterwards.
    std::vector<std::int64_t> posti(lavori.size(), 0);
    perOgniInParallelo(lavori.size(), [&](std::size_t i) { posti[i] = pesaAllocato(lavori[i]); });
    for (auto p : posti) cima += p;
    return cima;
}

void LibreriaInParallelo::pesa(const std::string& libreria, const std::vector<std::string>& contenitori,
                               const InsiemePercorsi& esclusi) {
    senzaMaterializzare();
    // These folders are opened and measured child by child; the other entries of the Library are
    // measured in one go.
    std::set<std::string> divise{libreria + "/Application Support", libreria + "/Developer"};
    divise.insert(contenitori.begin(), contenitori.end());
    const std::set<std::string> cartelleContenitori(contenitori.begin(), contenitori.end());
    const auto nomi = elencaCartella(libreria);
    struct Pezzo {
        std::int64_t byte = 0;
        std::vector<std::pair<std::string, std::int64_t>> contenitori;
    };
    std::vector<Pezzo> pezzi(nomi.size());
    std::size_t iniziate = 0;
    // The Library's entries are measured side by side; the sums are put
    // together in listing order, so the result is that of one walk.
    perOgniInParallelo(nomi.size(), [&](std::size_t h) {
        {
            std::lock_guard b(lucchetto_);
            // Progress follows the entries started, not finished: with 40 entries it runs from 0
            // to 39/40, and segnaParte(1) completes it after the sums.
            parte_ = static_cast<double>(iniziate++) / static_cast<double>(nomi.size());
        }
        const std::string e = libreria + "/" + nomi[h];
        Pezzo& p = pezzi[h];
        if (!divise.contains(e)) {
            p.byte = MisureRicordate::condivise().misura(e);
            return;
        }
        std::vector<std::string> sotto;
        // A reserved folder is not listed, so it contributes nothing.
        if (!eRiservata(e)) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(e, ec), fine; !ec && it != fine; it.increment(ec))
                sotto.push_back(it->path().filename().string());
        }
        for (const auto& nome : sotto) {
            const std::string s = e + "/" + nome;
            if (haTipoFile(s, TipoFile::cartella)) {
                const std::int64_t byte = MisureRicordate::condivise().misura(s, esclusi);
                p.byte += byte;
                // Only children of the container folders are also reported one by one; those of
                // the other divided folders just enter the sum.
                if (cartelleContenitori.contains(e)) p.contenitori.emplace_back(s, byte);
            } else if (const auto peso = pesaPercorso(s)) {
                p.byte += peso->liberabile;
            }
        }
    });
    for (auto& p : pezzi) {
        totale_ += p.byte;
        for (auto& c : p.contenitori) contenitori_.push_back(std::move(c));
    }
    segnaParte(1);
}

void LibreriaInParallelo::segnaParte(double parte) {
    std::lock_guard b(lucchetto_);
    parte_ = parte;
}

double LibreriaInParallelo::parte() const {
    std::lock_guard b(lucchetto_);
    return parte_;
}

void BrewInParallelo::avvia() {
    const auto brew = luoghi().diSistema(percorsoBrew);
    struct stat st {};
    // With no executable brew nothing is started and the result stays unset.
    if (::stat(brew.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(brew.c_str(), X_OK) != 0) return;
    avviaNelGruppo(
        gruppo_,
        [this] {
            // The -n makes it a dry run: brew tells what it would remove and deletes nothing.
            const std::string testo =
                eseguiConLimite(percorsoBrew, {"cleanup", "-n", "-s", "--prune=all"}, limiti::attesaBrewSecondi);
            // The text is kept beside the figure; without a figure the result stays unset.
            if (const auto byte = byteDaPuliziaBrew(testo)) risultato_ = std::make_pair(*byte, testo);
        },
        shared_from_this());
}

void DentroLeAppInParallelo::avvia() {
    avviaNelGruppo(
        gruppo_,
        [this] {
            senzaMaterializzare();
            const std::vector<std::string> radici{luoghi().diSistema("/Applications").string(),
                                                  (luoghi().casa / "Applications").string()};
            guardaDentroLeApp(radici, lingueTenute(linguepreferite()), lingue_, intel_);
        },
        shared_from_this());
}

void LibreriaInParallelo::avvia(const std::string& libreria, std::vector<std::string> cartelleContenitori,
                                InsiemePercorsi esclusi) {
    avviaNelGruppo(
        gruppo_,
        [this, libreria, cartelleContenitori = std::move(cartelleContenitori), esclusi = std::move(esclusi)] {
            pesa(libreria, cartelleContenitori, esclusi);
        },
        shared_from_this());
}

void MisureInParallelo::avvia(const std::vector<GruppoDaMisurare>& gruppi) {
    {
        // The full order is recorded before any task starts, so parte has its final divisor from
        // the beginning.
        std::lock_guard b(lucchetto_);
        ordine_.clear();
        for (const auto& g : gruppi) ordine_.push_back(g.nome);
    }
    for (const auto& g : gruppi) {
        // Groups measured by the walk keep their place in the order but get no task here; their
        // result has to come through annota.
        if (g.dalGiro) continue;
        avviaNelGruppo(gruppo_, [this, g] { annota(g.nome, misuraGruppo(g)); }, shared_from_this());
    }
}

void MisureInParallelo::annota(const std::string& nome, std::int64_t byte) {
    std::lock_guard b(lucchetto_);
    // A second result for the same name replaces the first, so parte does not count it twice.
    risultati_[nome] = byte;
}

double MisureInParallelo::parte() const {
    std::lock_guard b(lucchetto_);
    // Three results out of twelve groups give 0.25; the minimum of one avoids dividing by zero
    // when there are no groups.
    return static_cast<double>(risultati_.size()) / static_cast<double>(std::max<std::size_t>(1, ordine_.size()));
}

std::vector<std::pair<std::string, std::int64_t>> MisureInParallelo::inOrdine() const {
    std::lock_guard b(lucchetto_);
    std::vector<std::pair<std::string, std::int64_t>> r;
    for (const auto& nome : ordine_) {
        const auto it = risultati_.find(nome);
        // A group without a result yet is listed with zero, so the list keeps the length and order
        // of the groups.
        r.emplace_back(nome, it == risultati_.end() ? 0 : it->second);
    }
    return r;
}

}  // namespace velto
