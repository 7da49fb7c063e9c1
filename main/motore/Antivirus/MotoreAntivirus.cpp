#include "motore/Antivirus/MotoreAntivirus.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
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
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

struct Sorgente {
    fs::path file;
    const char* spazio;
};

std::optional<std::string> leggiTutto(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream testo;
    testo << f.rdbuf();
    if (f.bad()) return std::nullopt;
    return testo.str();
}

bool leggibile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && std::ifstream(file, std::ios::binary).good();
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
Compilate compila(const std::vector<RegoleCompilate::Fonte>& fonti) {
    struct Testo {
        const char* spazio;
        fs::path file;
        std::optional<std::string> testo;
    };
    std::vector<std::vector<Testo>> scelte;
    for (const auto& f : fonti) {
        std::vector<Testo> t;
        for (const fs::path& file : f.file) t.push_back({f.spazio.c_str(), file, leggiTestoUtf8(file)});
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
    for (const RegolaYara& regola : c.regole->regolePubbliche()) {
        ++c.resoconto.regole;
        if (regola.spazio == "elastic") ++c.resoconto.elastic;
    }
    return c;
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
    if (const auto r = RegoleCompilate::leggiResoconto(RegoleCompilate::chiave(fonti)))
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
    RegoleCompilate::Resoconto resoconto;
    if (const auto salvato = RegoleCompilate::leggiResoconto(chiave)) {
        m->regole_ = RegoleCompilate::carica(chiave);
        if (m->regole_) resoconto = *salvato;
    }
    if (!m->regole_) {
        Compilate c = compila(fonti);
        if (!c.regole) return nullptr;
        m->regole_ = std::move(c.regole);
        resoconto = std::move(c.resoconto);
        RegoleCompilate::salva(chiave, *m->regole_, resoconto);
        // Said once per change of the files: later processes read the saved set.
        if (!resoconto.rotte.empty()) scriviNelRegistroAntivirus(rigaRegoleRotte(resoconto.rotte));
    }
    m->numeroRegole_ = static_cast<int>(resoconto.regole);
    m->numeroElastic_ = static_cast<int>(resoconto.elastic);
    m->rotte_ = resoconto.rotte;
    return m;
}

MotoreAntivirus::~MotoreAntivirus() = default;

std::vector<RegolaTrovata> MotoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto) const {
    return EsaminatoreAntivirus(*this).esaminaFile(percorso, interrotto);
}

std::vector<RegolaTrovata> MotoreAntivirus::esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) const {
    return EsaminatoreAntivirus(*this).esaminaMemoria(inizio, fine);
}

}  // namespace velto
