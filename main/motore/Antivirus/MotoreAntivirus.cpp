#include "motore/Antivirus/MotoreAntivirus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/EsaminatoreAntivirus.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/RegoleCompilate.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

struct Sorgente {
    fs::path file;
    const char* spazio;
};

// Rule files are read without waiting on a FIFO or a device in their place.
constexpr std::size_t massimoByteRegole = std::size_t{1} << 30;

std::optional<std::string> leggiTutto(const fs::path& file) {
    return leggiFileRegolare(file.string(), massimoByteRegole, Collegamenti::segui);
}

bool leggibile(const fs::path& file) {
    Descrittore fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    return fd.valido() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string versioneDelPacchetto(const fs::path& pacchetto) {
    const auto plist = leggiPlist(pacchetto / "Contents/Info.plist");
    if (!plist) return "?";
    const auto* info = std::get_if<MappaImpostazioni>(&plist->valore);
    if (!info) return "?";
    const auto it = info->find("CFBundleShortVersionString");
    if (it == info->end()) return "?";
    const auto* testo = std::get_if<std::string>(&it->second.valore);
    return testo ? *testo : "?";
}

std::array<Sorgente, 2> sorgentiApple(const fs::path& pacchetto) {
    const fs::path risorse = pacchetto / "Contents/Resources";
    return {{{risorse / "XProtect.yara", "apple"}, {risorse / "XPScripts.yr", "copioni"}}};
}

fs::path nostreElastic() { return luoghi().risorse / "elastic-macos.yar"; }

// Every source and the files that may stand for it: the bundle's two files,
// and for Elastic the downloaded file, then Velto's own copy, which also takes
// the place of a downloaded file that does not compile.
std::vector<RegoleCompilate::Fonte> fontiDelPacchetto(const fs::path& pacchetto) {
    std::vector<RegoleCompilate::Fonte> fonti;
    for (const Sorgente& s : sorgentiApple(pacchetto)) fonti.push_back({s.spazio, {s.file}});
    RegoleCompilate::Fonte elastic{"elastic", {}};
    if (const auto scaricate = percorsoRegoleScaricate()) elastic.file.push_back(*scaricate);
    if (leggibile(nostreElastic())) elastic.file.push_back(nostreElastic());
    fonti.push_back(std::move(elastic));
    return fonti;
}

struct Compilate {
    std::unique_ptr<RegoleYara> regole;
    RegoleCompilate::Resoconto resoconto;
};

// One set of every source's first file that compiles. A file that does not
// compile is named and left out, never costing the others their rules; a
// source that cannot be read as UTF-8 text is left out silently. The library's
// compiler takes nothing more after an error, so each error starts a fresh
// compiler without the file: a set whose files all compile is built once.
Compilate compila(const std::vector<RegoleCompilate::Fonte>& fonti, const RegoleCompilate::Testi& testi) {
    struct Testo {
        const char* spazio;
        fs::path file;
        const std::string* testo;   // null when not UTF-8 text
    };
    std::vector<std::vector<Testo>> scelte;
    for (std::size_t i = 0; i < fonti.size(); ++i) {
        std::vector<Testo> t;
        for (std::size_t k = 0; k < fonti[i].file.size(); ++k) {
            const auto& letto = testi[i][k];
            t.push_back({fonti[i].spazio.c_str(), fonti[i].file[k], letto && eUtf8Valido(*letto) ? &*letto : nullptr});
        }
        scelte.push_back(std::move(t));
    }
    std::vector<std::size_t> usata(scelte.size(), 0);
    Compilate c;
    for (;;) {
        const auto comp = nuovoCompilatoreYara();
        if (!comp) return c;
        bool rotto = false;
        for (std::size_t i = 0; i < scelte.size() && !rotto; ++i) {
            if (usata[i] >= scelte[i].size()) continue;
            const Testo& t = scelte[i][usata[i]];
            if (!t.testo) continue;
            if (comp->aggiungi(*t.testo, t.spazio)) continue;
            c.resoconto.rotte.push_back(t.file.string());
            ++usata[i];
            rotto = true;
        }
        if (rotto) continue;
        c.regole = comp->regole();
        break;
    }
    if (!c.regole) return c;
    for (std::size_t i = 0; i < scelte.size(); ++i)
        if (usata[i] >= scelte[i].size() || !scelte[i][usata[i]].testo) c.resoconto.senzaRegole.push_back(fonti[i].spazio);
    for (const RegolaYara& regola : c.regole->regolePubbliche()) {
        ++c.resoconto.regole;
        if (regola.spazio == "elastic") ++c.resoconto.elastic;
    }
    return c;
}

// The Elastic file the updater downloaded, when it is the one in use: the
// user's own file, in the user's folder.
bool conScaricate(const std::vector<RegoleCompilate::Fonte>& fonti) {
    return !fonti.empty() && fonti.back().spazio == "elastic" && !fonti.back().file.empty() &&
           fonti.back().file.front() != nostreElastic();
}

// The sources Velto installed (root's files under its resources): the
// bundle's two, and Velto's Elastic copy unless the download stands for it.
std::vector<RegoleCompilate::Fonte> soloInstallate(std::vector<RegoleCompilate::Fonte> fonti, bool senzaElastic) {
    if (!conScaricate(fonti)) return fonti;
    if (senzaElastic) fonti.pop_back();
    else fonti.back().file.erase(fonti.back().file.begin());
    return fonti;
}

// The downloaded Elastic rules as a set of their own: read back from the
// cache when saved for these very texts, else compiled. Nothing when the
// file does not compile (its record says so, or the compile does).
struct Scaricate {
    std::unique_ptr<RegoleYara> regole;
    RegoleCompilate::Resoconto resoconto;
    bool compilate = false;   // compiled now, not read back
};
Scaricate regoleScaricate(const std::vector<RegoleCompilate::Fonte>& fonti, const std::string& chiave,
                          const std::string& impronta, const std::optional<RegoleCompilate::Resoconto>& registrato) {
    const RegoleCompilate::Fonte scaricata{"elastic", {fonti.back().file.front()}};
    Scaricate s;
    const bool rotta = registrato && std::find(registrato->rotte.begin(), registrato->rotte.end(),
                                               scaricata.file.front().string()) != registrato->rotte.end();
    if (rotta) return s;
    // The names the file's text gives its public rules: a set saved for it
    // holds every one of them (a set of other rules under its head is
    // another file's). The text is let go before the set is read.
    std::set<std::string> nomi;
    if (const auto testo = leggiTestoUtf8(scaricata.file.front()))
        for (std::string& n : nomiRegolePubbliche(*testo)) nomi.insert(std::move(n));
    if (auto salvate = RegoleCompilate::carica(chiave, impronta, "elastic", nomi)) {
        s.regole = std::move(salvate->regole);
        s.resoconto = std::move(salvate->resoconto);
        return s;
    }
    Compilate c = compila({scaricata}, RegoleCompilate::leggiTesti({scaricata}));
    if (!c.regole || !c.resoconto.rotte.empty()) return s;
    s.regole = std::move(c.regole);
    s.resoconto = std::move(c.resoconto);
    s.compilate = true;
    return s;
}

// The record of the whole engine: Velto's own rules and the downloaded ones,
// the broken files in the order of the sources.
RegoleCompilate::Resoconto unisci(const RegoleCompilate::Resoconto& proprie, const Scaricate& scaricate,
                                  const std::optional<fs::path>& scaricataRotta) {
    RegoleCompilate::Resoconto r = proprie;
    r.regole += scaricate.resoconto.regole;
    r.elastic += scaricate.resoconto.elastic;
    if (scaricataRotta) {
        const auto nostra = std::find(r.rotte.begin(), r.rotte.end(), nostreElastic().string());
        r.rotte.insert(nostra, scaricataRotta->string());
    }
    for (const std::string& s : scaricate.resoconto.senzaRegole) r.senzaRegole.push_back(s);
    return r;
}

// The digest of the sources' texts as they are, read once per key in a
// process: a page that asks again and again reads no rule text twice.
std::string improntaAttuale(const std::vector<RegoleCompilate::Fonte>& fonti, const std::string& chiave) {
    static std::mutex lucchetto;
    static std::map<std::string, std::string> lette;
    {
        std::lock_guard g(lucchetto);
        if (const auto it = lette.find(chiave); it != lette.end()) return it->second;
    }
    std::string impronta = RegoleCompilate::impronta(fonti, RegoleCompilate::leggiTesti(fonti));
    std::lock_guard g(lucchetto);
    return lette.emplace(chiave, std::move(impronta)).first->second;
}

}  // namespace

std::optional<std::string> leggiTestoUtf8(const fs::path& file) {
    auto testo = leggiTutto(file);
    if (!testo || !eUtf8Valido(*testo)) return std::nullopt;
    return testo;
}

std::optional<fs::path> pacchettoRegole() {
    const std::array<fs::path, 3> posti{luoghi().diSistema("/var/protected/xprotect/XProtect.bundle"),
                                        luoghi().diSistema("/Library/Apple/System/Library/CoreServices/XProtect.bundle"),
                                        luoghi().risorse / "XProtect.bundle"};
    for (const fs::path& p : posti)
        if (leggibile(p / "Contents/Resources/XProtect.yara")) return p;
    return std::nullopt;
}

std::optional<fs::path> percorsoRegoleScaricate() {
    const auto registrata = RegoleAggiornate::leggiStato().sha256Elastic;
    if (!registrata) return std::nullopt;
    const fs::path file = RegoleAggiornate::fileElastic();
    const auto byte = leggiTutto(file);
    if (!byte || sha256Esadecimale(*byte) != *registrata) return std::nullopt;
    return file;
}

std::optional<fs::path> percorsoRegoleElastic() {
    if (auto scaricate = percorsoRegoleScaricate()) return scaricate;
    if (leggibile(nostreElastic())) return nostreElastic();
    return std::nullopt;
}

namespace {

// The public rules written in the files Velto installed (the bundle's two and
// its own Elastic copy), counted in their text. The downloaded Elastic file
// and the record in the cache folder are the user's files: neither gives this
// figure, which is only what is installed, not what a scan will load.
std::int64_t regoleNeiFileInstallati(const fs::path& pacchetto) {
    std::vector<fs::path> file;
    for (const Sorgente& s : sorgentiApple(pacchetto)) file.push_back(s.file);
    file.push_back(nostreElastic());
    std::int64_t regole = 0;
    for (const fs::path& f : file)
        if (const auto testo = leggiTestoUtf8(f)) regole += static_cast<std::int64_t>(contaRegolePubbliche(*testo));
    return regole;
}

}  // namespace

std::optional<RegoleInstallate> regoleInstallate() {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return std::nullopt;
    RegoleInstallate installate{regoleNeiFileInstallati(*pacchetto), {}, false};
    const auto fonti = fontiDelPacchetto(*pacchetto);
    // Which files the last compile of these very files left out, when one ran.
    const std::string chiave = RegoleCompilate::chiave(fonti);
    if (const auto r = RegoleCompilate::leggiResoconto(chiave, improntaAttuale(fonti, chiave))) {
        installate.rotte = r->rotte;
        installate.provate = true;
    }
    return installate;
}

std::optional<std::int64_t> numeroRegoleInstallate() {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return std::nullopt;
    return regoleNeiFileInstallati(*pacchetto);
}

std::unique_ptr<MotoreAntivirus> MotoreAntivirus::crea(bool pulisci) {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return nullptr;
    std::unique_ptr<MotoreAntivirus> m(new MotoreAntivirus);
    m->versione_ = versioneDelPacchetto(*pacchetto);
    const auto fonti = fontiDelPacchetto(*pacchetto);
    const std::string chiave = RegoleCompilate::chiave(fonti);
    if (pulisci) RegoleCompilate::cancellaAltre(chiave);
    // The record is the last compile's of these very bytes; a large
    // download's text is let go before its set is read.
    std::string impronta;
    std::optional<RegoleCompilate::Resoconto> registrato;
    {
        const RegoleCompilate::Testi testi = RegoleCompilate::leggiTesti(fonti);
        impronta = RegoleCompilate::impronta(fonti, testi);
        registrato = RegoleCompilate::leggiResoconto(chiave, impronta);
    }
    // Only the downloaded file may come from the cache; Velto's own rules
    // are compiled from the installed text each time (a few milliseconds),
    // so nothing a program of the user writes can stand in for them.
    Scaricate scaricate;
    std::optional<fs::path> scaricataRotta;
    if (conScaricate(fonti)) {
        scaricate = regoleScaricate(fonti, chiave, impronta, registrato);
        if (!scaricate.regole) scaricataRotta = fonti.back().file.front();
    }
    const auto proprie = soloInstallate(fonti, scaricate.regole != nullptr);
    Compilate c = compila(proprie, RegoleCompilate::leggiTesti(proprie));
    if (!c.regole) return nullptr;
    const RegoleCompilate::Resoconto resoconto = unisci(c.resoconto, scaricate, scaricataRotta);
    m->regole_ = std::move(c.regole);
    m->scaricate_ = std::move(scaricate.regole);
    // Saved once per change of the files: the record tells the pages which
    // files do not compile, and the set is the download's when there is one.
    if (!registrato || *registrato != resoconto || scaricate.compilate) {
        RegoleCompilate::salva(chiave, impronta, m->scaricate_ ? *m->scaricate_ : *m->regole_, resoconto);
        if (!resoconto.rotte.empty()) scriviNelRegistroAntivirus(rigaRegoleRotte(resoconto.rotte));
    }
    m->numeroRegole_ = static_cast<int>(resoconto.regole);
    m->numeroElastic_ = static_cast<int>(resoconto.elastic);
    m->rotte_ = resoconto.rotte;
    m->senzaRegole_ = resoconto.senzaRegole;
    return m;
}

MotoreAntivirus::~MotoreAntivirus() = default;

std::vector<RegolaTrovata> MotoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto,
                                                        bool* nonLetto, bool seguiCollegamenti) const {
    return EsaminatoreAntivirus(*this).esaminaFile(percorso, interrotto, nonLetto, seguiCollegamenti);
}

std::vector<RegolaTrovata> MotoreAntivirus::esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) const {
    return EsaminatoreAntivirus(*this).esaminaMemoria(inizio, fine);
}

}  // namespace velto
