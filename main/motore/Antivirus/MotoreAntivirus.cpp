/*
 * Locates the installed rule files, compiles them and builds the engine that examines files and
 * memory. pacchettoRegole picks the bundle, fontiInstallate names the texts to compile, and crea
 * compiles them, records their names, counts and broken sources, and then adds the downloaded
 * rules when asked. Without a bundle or a compiled set crea answers null, while trouble with the
 * download still leaves a working engine. The examining itself is done by an EsaminatoreAntivirus
 * made for each call.
 */
#include "motore/Antivirus/MotoreAntivirus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/EsaminatoreAntivirus.h"
#include "motore/Antivirus/RegoleCompilate.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// Rule files are read without waiting on a FIFO or a device in their place.
constexpr std::size_t massimoByteRegole = std::size_t{1} << 30;

// Opening the file proves that this process can read it, which a look at its mode would not. The
// type is then taken from the open descriptor, so it belongs to the file opened; a directory opens
// too, but fails S_ISREG.
bool leggibile(const fs::path& file) {
    Descrittore fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    return fd.valido() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each way of not finding a version, from a missing plist to a value that is not text, gives "?",
// so a bundle without one still yields an engine.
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

fs::path nostreElastic() { return luoghi().risorse / "elastic-macos.yar"; }

// `testo` skips the parent's set and compiles the downloaded text; `genitore` takes the parent's
// set or nothing, and never compiles. The remaining choices prefer the parent's set and fall back
// to the text.
std::unique_ptr<RegoleYara> scaricateDa(ScaricateDa da) {
    if (da == ScaricateDa::nessuna) return nullptr;
    if (da != ScaricateDa::testo && scaricateDalGenitoreDate()) return scaricateDalGenitore();
    if (da == ScaricateDa::genitore) return nullptr;
    const auto testo = testoScaricato();
    return testo ? compilaScaricate(*testo) : nullptr;
}

}  // namespace

std::vector<RegoleCompilate::Fonte> fontiInstallate(const fs::path& pacchetto) {
    const fs::path risorse = pacchetto / "Contents/Resources";
    // The elastic text comes from Velto's own resources, not from the bundle. Each source lists
    // one file, and fileRegoleInstallate relies on that by taking only the first.
    return {{"apple", {risorse / "XProtect.yara"}}, {"copioni", {risorse / "XPScripts.yr"}}, {"elastic", {nostreElastic()}}};
}

// Text that is not valid UTF-8 is answered like a file that could not be read.
std::optional<std::string> leggiTestoUtf8(const fs::path& file) {
    auto testo = leggiFileRegolare(file.string(), massimoByteRegole, Collegamenti::segui);
    if (!testo || !eUtf8Valido(*testo)) return std::nullopt;
    return testo;
}

std::optional<fs::path> pacchettoRegole() {
    // The order is the priority: the first bundle with a readable XProtect.yara wins, without
    // comparing versions, and Velto's own copy is the last resort.
    const std::array<fs::path, 3> posti{luoghi().diSistema("/var/protected/xprotect/XProtect.bundle"),
                                        luoghi().diSistema("/Library/Apple/System/Library/CoreServices/XProtect.bundle"),
                                        luoghi().risorse / "XProtect.bundle"};
    for (const fs::path& p : posti)
        if (leggibile(p / "Contents/Resources/XProtect.yara")) return p;
    return std::nullopt;
}

std::optional<fs::path> percorsoRegoleElastic() {
    if (auto scaricate = percorsoRegoleScaricate()) return scaricate;
    if (leggibile(nostreElastic())) return nostreElastic();
    return std::nullopt;
}

std::vector<fs::path> fileRegoleInstallate() {
    const auto pacchetto = pacchettoRegole();
    // With no bundle the elastic path is still listed, without checking that it exists, although
    // numeroRegoleInstallate and crea answer nothing in that case.
    if (!pacchetto) return {nostreElastic()};
    std::vector<fs::path> file;
    for (const auto& f : fontiInstallate(*pacchetto)) file.push_back(f.file.front());
    return file;
}

std::optional<std::int64_t> numeroRegoleInstallate() {
    if (!pacchettoRegole()) return std::nullopt;
    // Counts from the texts, without compiling. A text that cannot be read adds nothing, so the
    // sum may be lower than the full set, even 0.
    std::int64_t regole = 0;
    for (const fs::path& f : fileRegoleInstallate())
        if (const auto testo = leggiTestoUtf8(f)) regole += static_cast<std::int64_t>(contaRegolePubbliche(*testo));
    return regole;
}

// A failed download is added to the broken files only when the caller asked for one that could be
// compiled here, a downloaded file exists and scaricateLasciate() is false. With `genitore` a
// missing set is no failure: it can still arrive through aggiungiScaricate.
std::unique_ptr<MotoreAntivirus> MotoreAntivirus::crea(bool pulisci, ScaricateDa scaricate) {
    const auto pacchetto = pacchettoRegole();
    if (!pacchetto) return nullptr;
    if (pulisci) RegoleCompilate::cancellaSalvate();
    const auto fonti = fontiInstallate(*pacchetto);
    RegoleCompilate::Compilate c = RegoleCompilate::compila(fonti, RegoleCompilate::leggiTesti(fonti));
    if (!c.regole) return nullptr;
    std::unique_ptr<MotoreAntivirus> m(new MotoreAntivirus);
    m->versione_ = versioneDelPacchetto(*pacchetto);
    // The installed names must be in place before aggiungiScaricate runs, because the download is
    // counted against them.
    for (RegolaYara& r : c.regole->regolePubbliche()) m->installate_.insert(std::move(r.nome));
    m->numeroInstallate_ = static_cast<int>(c.resoconto.regole);
    m->regole_ = std::move(c.regole);
    m->rotte_ = std::move(c.resoconto.rotte);
    m->senzaRegole_ = std::move(c.resoconto.senzaRegole);
    // A download that does not compile costs only its own rules, and is named.
    if (auto s = scaricateDa(scaricate)) m->aggiungiScaricate(std::move(s));
    else if (scaricate != ScaricateDa::nessuna && scaricate != ScaricateDa::genitore && percorsoRegoleScaricate() &&
             !scaricateLasciate())
        m->rotte_.push_back(RegoleAggiornate::fileElastic().string());
    return m;
}

void MotoreAntivirus::aggiungiScaricate(std::unique_ptr<RegoleYara> scaricate) {
    // The first set stays: a null or a second one is dropped, so the counts below keep describing
    // the set in use.
    if (!scaricate || scaricate_) return;
    ContoScaricate conto = contaScaricate(*scaricate, installate_);
    numeroScaricate_ = static_cast<int>(conto.usate);
    lasciate_ = std::move(conto.lasciate);
    scaricate_ = std::move(scaricate);
}

MotoreAntivirus::~MotoreAntivirus() = default;

std::vector<RegolaTrovata> MotoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto,
                                                        bool* nonLetto, bool seguiCollegamenti, QualiRegole quali) const {
    // The examiner lives for this one call, so a caller with many files pays for its setup each
    // time.
    return EsaminatoreAntivirus(*this, quali).esaminaFile(percorso, interrotto, nonLetto, seguiCollegamenti);
}

std::vector<RegolaTrovata> MotoreAntivirus::esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) const {
    return EsaminatoreAntivirus(*this).esaminaMemoria(inizio, fine);
}

}  // namespace velto
