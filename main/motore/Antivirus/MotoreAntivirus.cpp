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
#include "motore/Antivirus/VerificaRegole.h"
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

void cancellaCacheVecchie() {
    const fs::path cache = luoghi().cacheApp();
    for (const std::string& nome : elencaCartella(cache.string())) {
        if (nome.rfind("regole-", 0) != 0) continue;
        std::error_code ec;
        fs::remove_all(cache / nome, ec);
    }
}

std::array<Sorgente, 2> sorgentiApple(const fs::path& pacchetto) {
    const fs::path risorse = pacchetto / "Contents/Resources";
    return {{{risorse / "XProtect.yara", "apple"}, {risorse / "XPScripts.yr", "copioni"}}};
}

// The two Apple files alone: both must read and compile.
std::unique_ptr<RegoleYara> compilaSoloApple(const fs::path& pacchetto) {
    const auto comp = nuovoCompilatoreYara();
    if (!comp) return nullptr;
    for (const Sorgente& s : sorgentiApple(pacchetto)) {
        const auto testo = leggiTestoUtf8(s.file);
        if (!testo || !comp->aggiungi(*testo, s.spazio)) return nullptr;
    }
    return comp->regole();
}

std::unique_ptr<RegoleYara> compilaRegole(const fs::path& pacchetto) {
    std::vector<Sorgente> sorgenti;
    for (const Sorgente& s : sorgentiApple(pacchetto)) sorgenti.push_back(s);
    if (const auto elastic = percorsoRegoleElastic()) sorgenti.push_back({*elastic, "elastic"});

    const auto comp = nuovoCompilatoreYara();
    if (!comp) return nullptr;
    for (const Sorgente& s : sorgenti) {
        const auto testo = leggiTestoUtf8(s.file);
        if (!testo) continue;
        if (!comp->aggiungi(*testo, s.spazio)) {
            // A broken Elastic file costs the Elastic rules only.
            if (std::strcmp(s.spazio, "elastic") == 0) return compilaSoloApple(pacchetto);
            return nullptr;
        }
    }
    return comp->regole();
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
    const fs::path nostre = luoghi().risorse / "elastic-macos.yar";
    if (leggibile(nostre)) return nostre;
    return std::nullopt;
}

std::optional<std::int64_t> numeroRegoleInstallate() {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return std::nullopt;
    std::vector<fs::path> file;
    for (const Sorgente& s : sorgentiApple(*pacchetto)) file.push_back(s.file);
    if (const auto elastic = percorsoRegoleElastic()) file.push_back(*elastic);
    std::int64_t n = 0;
    for (const fs::path& f : file)
        if (const auto testo = leggiTestoUtf8(f)) n += static_cast<std::int64_t>(contaRegolePubbliche(*testo));
    return n;
}

std::unique_ptr<MotoreAntivirus> MotoreAntivirus::crea(bool pulisci) {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return nullptr;
    std::unique_ptr<MotoreAntivirus> m(new MotoreAntivirus);
    m->versione_ = versioneDelPacchetto(*pacchetto);
    if (pulisci) cancellaCacheVecchie();
    m->regole_ = compilaRegole(*pacchetto);
    if (!m->regole_) return nullptr;
    for (const RegolaYara& regola : m->regole_->regolePubbliche()) {
        ++m->numeroRegole_;
        if (regola.spazio == "elastic") ++m->numeroElastic_;
    }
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
