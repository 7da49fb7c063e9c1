#include "motore/Antivirus/MotoreAntivirus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The public rules of the bundle's own files (every source but Elastic's,
// whose file may be a download), by their texts: a saved set must hold each
// one (unless its record says the file did not compile: see RegoleCompilate).
std::set<RegoleCompilate::RegolaAttesa> regoleDelPacchetto(const std::vector<RegoleCompilate::Fonte>& fonti,
                                                           const RegoleCompilate::Testi& testi) {
    std::set<RegoleCompilate::RegolaAttesa> attese;
    for (std::size_t i = 0; i < fonti.size() && i < testi.size(); ++i) {
        if (fonti[i].spazio == "elastic" || testi[i].empty() || !testi[i].front() || !eUtf8Valido(*testi[i].front()))
            continue;
        for (std::string& nome : nomiRegolePubbliche(*testi[i].front())) attese.emplace(fonti[i].spazio, std::move(nome));
    }
    return attese;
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

std::optional<RegoleInstallate> regoleInstallate() {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return std::nullopt;
    const auto fonti = fontiDelPacchetto(*pacchetto);
    // What the last compile of these very files found, when one ran.
    const std::string chiave = RegoleCompilate::chiave(fonti);
    if (const auto r = RegoleCompilate::leggiResoconto(chiave, improntaAttuale(fonti, chiave)))
        return RegoleInstallate{r->regole, r->rotte, true};
    RegoleInstallate installate;
    for (const auto& f : fonti) {
        if (f.file.empty()) continue;
        if (const auto testo = leggiTestoUtf8(f.file.front()))
            installate.regole += static_cast<std::int64_t>(contaRegolePubbliche(*testo));
    }
    return installate;
}

std::optional<std::int64_t> numeroRegoleInstallate() {
    const auto r = regoleInstallate();
    return r ? std::optional<std::int64_t>(r->regole) : std::nullopt;
}

std::unique_ptr<MotoreAntivirus> MotoreAntivirus::crea(bool pulisci) {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return nullptr;
    std::unique_ptr<MotoreAntivirus> m(new MotoreAntivirus);
    m->versione_ = versioneDelPacchetto(*pacchetto);
    const auto fonti = fontiDelPacchetto(*pacchetto);
    const std::string chiave = RegoleCompilate::chiave(fonti);
    if (pulisci) RegoleCompilate::cancellaAltre(chiave);
    // The set is trusted only as the compilation of the very bytes of the rule
    // files, holding the bundle's own rules; the texts are let go before a
    // large set is read.
    std::string impronta;
    std::set<RegoleCompilate::RegolaAttesa> attese;
    {
        const RegoleCompilate::Testi testi = RegoleCompilate::leggiTesti(fonti);
        impronta = RegoleCompilate::impronta(fonti, testi);
        attese = regoleDelPacchetto(fonti, testi);
    }
    RegoleCompilate::Resoconto resoconto;
    if (auto salvate = RegoleCompilate::carica(chiave, impronta, fonti, attese)) {
        m->regole_ = std::move(salvate->regole);
        resoconto = std::move(salvate->resoconto);
    } else {
        // Compiled from the texts read now, and saved under their own digest.
        const RegoleCompilate::Testi testi = RegoleCompilate::leggiTesti(fonti);
        const std::string letta = RegoleCompilate::impronta(fonti, testi);
        Compilate c = compila(fonti, testi);
        if (!c.regole) return nullptr;
        m->regole_ = std::move(c.regole);
        resoconto = std::move(c.resoconto);
        RegoleCompilate::salva(chiave, letta, *m->regole_, resoconto);
        // Said once per change of the files: later processes read the saved set.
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
