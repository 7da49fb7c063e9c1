#include "motore/Antivirus/RegoleCompilate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <functional>
#include <chrono>
#include <sstream>
#include <string_view>
#include <system_error>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/ImprontaSha256.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/TestiRegole.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/TestoErrore.h"

namespace velto::RegoleCompilate {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* prefisso = "regole-";
// The first line of every set: a set of another layout is never read as this one.
constexpr std::string_view formato = "velto-regole 2\n";
// The head (format, digests, record) is small; a longer one is not ours.
constexpr std::size_t massimoTesta = 1 << 20;
// A rule file, or a set, larger than this is not read.
constexpr std::size_t massimoByte = std::size_t{1} << 30;
// A temporary file of a writer older than this is what a writer that ended midway left.
constexpr auto etaAbbandonati = std::chrono::minutes(10);

fs::path fileRegole(const std::string& chiave) { return luoghi().cacheApp() / (prefisso + chiave + ".yarc"); }

std::string identita(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return file.string() + " -\n";
    std::ostringstream o;
    o << file.string() << ' ' << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec << '\n';
    return o.str();
}

// Why a set under the name was not used; `manca` is no fault and is not said.
enum class Scarto { nessuno, manca, illeggibile, nonFile, troncate, estranee, altroSpazio };

const char* perche(Scarto s) {
    switch (s) {
        case Scarto::illeggibile: return salvateIlleggibili;
        case Scarto::nonFile: return salvateNonFile;
        case Scarto::troncate: return salvateTroncate;
        case Scarto::estranee: return salvateEstranee;
        case Scarto::altroSpazio: return salvateNonSoloScaricate;
        case Scarto::nessuno:
        case Scarto::manca: break;
    }
    return "";
}

struct Testa {
    std::string impronta;
    std::string improntaInsieme;   // SHA-256 of the set's bytes
    std::size_t byteInsieme = 0;
    std::size_t lunghezza = 0;     // of the head itself
    Resoconto resoconto;
};

std::optional<Resoconto> resocontoDaJson(std::string_view testo) {
    const Json j = jsonLimitato(testo);
    if (!j.is_object()) return std::nullopt;
    const auto regole = j.find("regole"), elastic = j.find("elastic"), rotte = j.find("rotte"),
               senza = j.find("senzaRegole");
    if (regole == j.end() || !regole->is_number_integer() || elastic == j.end() || !elastic->is_number_integer() ||
        rotte == j.end() || !rotte->is_array() || senza == j.end() || !senza->is_array())
        return std::nullopt;
    Resoconto r{regole->get<std::int64_t>(), elastic->get<std::int64_t>(), {}, {}};
    for (const auto& [elenco, dove] : {std::pair{&*rotte, &r.rotte}, std::pair{&*senza, &r.senzaRegole}})
        for (const Json& voce : *elenco) {
            if (!voce.is_string()) return std::nullopt;
            dove->push_back(voce.get<std::string>());
        }
    return r;
}

// "<prima parola> <resto>\n" at the start of `testo`: the rest, and `testo` moved past the line.
std::optional<std::string_view> riga(std::string_view& testo, std::string_view parola) {
    const auto capo = testo.find('\n');
    if (capo == std::string_view::npos || !testo.starts_with(parola) || testo.size() <= parola.size() ||
        testo[parola.size()] != ' ')
        return std::nullopt;
    const std::string_view resto = testo.substr(parola.size() + 1, capo - parola.size() - 1);
    testo.remove_prefix(capo + 1);
    return resto;
}

bool esadecimale64(std::string_view s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<Testa> leggiTesta(std::string_view byte) {
    if (!byte.starts_with(formato)) return std::nullopt;
    std::string_view resto = byte.substr(formato.size());
    const auto impronta = riga(resto, "impronta");
    const auto insieme = riga(resto, "insieme");
    const auto resoconto = riga(resto, "resoconto");
    if (!impronta || !insieme || !resoconto || !esadecimale64(*impronta)) return std::nullopt;
    Testa t;
    t.impronta = std::string(*impronta);
    const auto spazio = insieme->find(' ');
    if (spazio == std::string_view::npos || !esadecimale64(insieme->substr(0, spazio))) return std::nullopt;
    t.improntaInsieme = std::string(insieme->substr(0, spazio));
    const std::string_view numero = insieme->substr(spazio + 1);
    const auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), t.byteInsieme);
    if (errore != std::errc() || fine != numero.data() + numero.size()) return std::nullopt;
    const auto r = resocontoDaJson(*resoconto);
    if (!r) return std::nullopt;
    t.resoconto = *r;
    t.lunghezza = byte.size() - resto.size();
    return t;
}

// The saved set's file, opened without following a link and without waiting
// on a FIFO or a device, and its head, read only while the file is a regular
// one whose length is the head's and the set's.
struct Aperto {
    Descrittore fd;
    Testa testa;
};

Scarto apri(const std::string& chiave, std::optional<Aperto>& aperto) {
    Descrittore fd(::open(fileRegole(chiave).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valido()) {
        if (errno == ENOENT) return Scarto::manca;
        return errno == ELOOP ? Scarto::nonFile : Scarto::illeggibile;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Scarto::illeggibile;
    if (!S_ISREG(st.st_mode)) return Scarto::nonFile;
    if (static_cast<std::uint64_t>(st.st_size) > massimoByte) return Scarto::troncate;
    std::string inizio;
    char blocco[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), blocco, sizeof blocco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Scarto::illeggibile;
        if (n == 0) break;
        inizio.append(blocco, static_cast<std::size_t>(n));
        // The head ends at its fourth line.
        std::size_t righe = 0;
        for (std::size_t a = inizio.find('\n'); a != std::string::npos && righe < 4; a = inizio.find('\n', a + 1)) ++righe;
        if (righe >= 4 || inizio.size() > massimoTesta) break;
    }
    const auto testa = leggiTesta(inizio);
    if (!testa || testa->lunghezza + testa->byteInsieme != static_cast<std::uint64_t>(st.st_size))
        return Scarto::troncate;
    aperto = Aperto{std::move(fd), *testa};
    return Scarto::nessuno;
}

void diScartate(const std::string& chiave, Scarto s) {
    if (s == Scarto::nessuno || s == Scarto::manca) return;
    notaDiVeltoNelRegistroDiSistema(rigaRegoleSalvateScartate(fileRegole(chiave).string(), perche(s)));
}

}  // namespace

Testi leggiTesti(const std::vector<Fonte>& fonti) {
    Testi testi;
    for (const Fonte& f : fonti) {
        std::vector<std::optional<std::string>> t;
        // Velto's own resources may be links in a build tree: followed, but never waited on.
        for (const fs::path& file : f.file) t.push_back(leggiFileRegolare(file.string(), massimoByte, Collegamenti::segui));
        testi.push_back(std::move(t));
    }
    return testi;
}

std::string chiave(const std::vector<Fonte>& fonti) {
    std::string descrizione;
    for (const Fonte& f : fonti) {
        descrizione += f.spazio + ":\n";
        for (const fs::path& file : f.file) descrizione += identita(file);
    }
    return sha256Esadecimale(descrizione).substr(0, 32);
}

std::string impronta(const std::vector<Fonte>& fonti, const Testi& testi) {
    // No external variable and no compiler option of ours changes a compile:
    // the library's version and the texts are all there is.
    std::string descrizione = std::string(formato) + "yara " + versioneLibreriaYara() + "\n";
    for (std::size_t i = 0; i < fonti.size(); ++i) {
        descrizione += "spazio " + fonti[i].spazio + "\n";
        for (std::size_t k = 0; k < fonti[i].file.size(); ++k) {
            const std::optional<std::string>* testo = i < testi.size() && k < testi[i].size() ? &testi[i][k] : nullptr;
            descrizione += "file " + std::to_string(fonti[i].file[k].string().size()) + " " + fonti[i].file[k].string() +
                           " " + (testo && *testo ? sha256Esadecimale(**testo) : std::string("-")) + "\n";
        }
    }
    return sha256Esadecimale(descrizione);
}

std::optional<Resoconto> leggiResoconto(const std::string& chiave, const std::string& impronta) {
    std::optional<Aperto> aperto;
    if (apri(chiave, aperto) != Scarto::nessuno || aperto->testa.impronta != impronta) return std::nullopt;
    return aperto->testa.resoconto;
}

namespace {

// The set's bytes after the head, handed to the library as it asks for
// them, never past the length the head gives; their digest is taken on the way.
struct LetturaDelSet {
    int fd;
    const Testa& testa;
    ImprontaSha256 digest;
    std::size_t letti = 0;
    bool fallita = false;

    std::size_t operator()(void* dove, std::size_t quanti) {
        const std::size_t voluti = std::min(quanti, testa.byteInsieme - letti);
        if (voluti == 0) return 0;
        for (;;) {
            const ssize_t n = ::pread(fd, dove, voluti, static_cast<off_t>(testa.lunghezza + letti));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fallita = true;
            if (n <= 0) return 0;
            digest.aggiungi({static_cast<const char*>(dove), static_cast<std::size_t>(n)});
            letti += static_cast<std::size_t>(n);
            return static_cast<std::size_t>(n);
        }
    }
};

// The figures of a loaded set, counted from the set: the head's record only
// tells which files did not compile. Nothing when a public rule of it is in
// another namespace than the one the set was saved for, or its rules are not
// the ones its text names.
std::optional<Resoconto> resocontoDelSet(const RegoleYara& regole, const Resoconto& registrato,
                                         const std::string& spazio, const std::set<std::string>& nomi) {
    Resoconto r;
    r.rotte = registrato.rotte;
    std::set<std::string> tenuti;
    for (RegolaYara& regola : regole.regolePubbliche()) {
        if (regola.spazio != spazio) return std::nullopt;
        tenuti.insert(std::move(regola.nome));
        ++r.regole;
    }
    if (!std::includes(tenuti.begin(), tenuti.end(), nomi.begin(), nomi.end())) return std::nullopt;
    if (spazio == "elastic") r.elastic = r.regole;
    if (r.regole == 0) r.senzaRegole.push_back(spazio);
    return r;
}

}  // namespace

std::optional<Caricate> carica(const std::string& chiave, const std::string& impronta, const std::string& spazio,
                               const std::set<std::string>& nomi) {
    std::optional<Aperto> aperto;
    Scarto s = apri(chiave, aperto);
    if (s == Scarto::nessuno && aperto->testa.impronta != impronta) s = Scarto::estranee;
    if (s != Scarto::nessuno) {
        diScartate(chiave, s);
        return std::nullopt;
    }
    const Testa& testa = aperto->testa;
    LetturaDelSet lettura{aperto->fd.get(), testa, {}};
    auto regole = caricaRegoleYara(std::ref(lettura));
    // The set is whole only when the library's format ended exactly where the
    // head said, and every byte it read is the head's digest. That digest
    // guards against a set cut short or damaged, not against a set someone
    // wrote: what it may hold is only what the user's own file could give.
    const bool intero = regole && lettura.letti == testa.byteInsieme && !lettura.fallita &&
                        lettura.digest.esadecimale() == testa.improntaInsieme;
    if (!intero) {
        diScartate(chiave, lettura.fallita ? Scarto::illeggibile : Scarto::troncate);
        return std::nullopt;
    }
    auto resoconto = resocontoDelSet(*regole, testa.resoconto, spazio, nomi);
    if (!resoconto) {
        diScartate(chiave, Scarto::altroSpazio);
        return std::nullopt;
    }
    return Caricate{std::move(regole), std::move(*resoconto)};
}

bool salva(const std::string& chiave, const std::string& impronta, const RegoleYara& regole,
           const Resoconto& resoconto) {
    const fs::path finale = fileRegole(chiave);
    const auto byte = regole.inByte();
    if (!byte) {
        notaDiVeltoNelRegistroDiSistema(rigaRegoleNonSalvate(finale.string(), yaraNonScriveIlSet));
        return false;
    }
    std::error_code ec;
    fs::create_directories(luoghi().cacheApp(), ec);
    // A folder in the set's place is not renamed over: it goes first.
    if (fs::symlink_status(finale, ec).type() == fs::file_type::directory) fs::remove_all(finale, ec);
    Json j = Json::object();
    j["regole"] = resoconto.regole;
    j["elastic"] = resoconto.elastic;
    j["rotte"] = resoconto.rotte;
    j["senzaRegole"] = resoconto.senzaRegole;
    const std::string testa = std::string(formato) + "impronta " + impronta + "\ninsieme " + sha256Esadecimale(*byte) +
                              " " + std::to_string(byte->size()) + "\nresoconto " +
                              j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!scriviFileAtomico(finale, {testa, *byte})) {
        const int errore = errno;
        notaDiVeltoNelRegistroDiSistema(rigaRegoleNonSalvate(
            finale.string(), errore != 0 ? testoErroreSistema(errore) : std::string(scrittoSoloInParte)));
        return false;
    }
    // The record an earlier layout kept beside the set.
    fs::remove(luoghi().cacheApp() / (prefisso + chiave + ".json"), ec);
    return true;
}

void cancellaTutte() {
    std::error_code ec;
    for (const std::string& nome : elencaCartella(luoghi().cacheApp().string()))
        if (nome.starts_with(prefisso)) fs::remove_all(luoghi().cacheApp() / nome, ec);
}

void cancellaAltre(const std::string& chiave) {
    const fs::path cache = luoghi().cacheApp();
    const std::string tenuta = prefisso + chiave + ".";
    const std::string provvisorio = std::string(".") + prefisso;
    const auto adesso = fs::file_time_type::clock::now();
    for (const std::string& nome : elencaCartella(cache.string())) {
        std::error_code ec;
        if (nome.starts_with(provvisorio)) {
            // A set being written now is young; one a writer left when it ended is not.
            const auto quando = fs::symlink_status(cache / nome, ec).type() == fs::file_type::regular
                                    ? fs::last_write_time(cache / nome, ec)
                                    : adesso - etaAbbandonati;
            if (!ec && adesso - quando >= etaAbbandonati) fs::remove_all(cache / nome, ec);
            continue;
        }
        if (!nome.starts_with(prefisso) || nome.starts_with(tenuta)) continue;
        fs::remove_all(cache / nome, ec);
    }
}

}  // namespace velto::RegoleCompilate
