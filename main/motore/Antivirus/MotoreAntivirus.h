#pragma once
// The malware-pattern engine of the child processes that look at files: the
// rules Velto installed (the platform's rules "apple", its script rules
// "copioni" and Velto's Elastic copy "elastic", root's files under the
// install) compiled from their text into one set every time, and beside it,
// when there is one, the set of the downloaded rules, which only adds: a
// rule of it named like an installed one is left out, so the download never
// speaks for an installed rule. Scanned per file or per byte range. One
// engine per unit of work; scans from several threads may share it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/RegoleCompilate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "piattaforma/RegoleYara.h"

namespace velto {

// Where an engine takes the downloaded rules from: their text, compiled by
// this process; the sealed set the parent handed this child (none when it
// handed none); that set, else the text; or nowhere.
enum class ScaricateDa { testo, genitore, genitoreOTesto, nessuna };

class MotoreAntivirus {
public:
    // Nothing when no rule set can be had (no rules bundle, the rule library
    // not loading or starting, a broken platform file with nothing to stand
    // in). `pulisci` first deletes the compiled sets an earlier Velto saved
    // in the cache folder.
    static std::unique_ptr<MotoreAntivirus> crea(bool pulisci = false, ScaricateDa scaricate = ScaricateDa::testo);
    ~MotoreAntivirus();
    MotoreAntivirus(const MotoreAntivirus&) = delete;
    MotoreAntivirus& operator=(const MotoreAntivirus&) = delete;

    // Adds the downloaded rules' set to an engine that has none, before any
    // scan with it begins.
    void aggiungiScaricate(std::unique_ptr<RegoleYara> scaricate);

    // Rule files that do not begin like a program are not scanned. A scan that
    // errs or times out gives what it matched so far, and says so in `interrotto`;
    // one the rules could not read at all says so in `nonLetto`.
    // Each call makes a scanner of its own: a worker reading many files keeps
    // one in an `EsaminatoreAntivirus`.
    // Without `seguiCollegamenti` a link put in the file's place is not opened (not read).
    std::vector<RegolaTrovata> esaminaFile(const std::string& percorso, bool* interrotto = nullptr,
                                           bool* nonLetto = nullptr, bool seguiCollegamenti = true,
                                           QualiRegole quali = QualiRegole::tutte) const;
    std::vector<RegolaTrovata> esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) const;

    // Every rule a scan weighs: the installed ones and the download's.
    int numeroRegole() const { return numeroInstallate_ + numeroScaricate_; }
    int numeroInstallate() const { return numeroInstallate_; }
    // The download's rules in use, counted in its loaded set; those named
    // like an installed rule (`numeroLasciate`) are not among them.
    int numeroScaricate() const { return numeroScaricate_; }
    int numeroLasciate() const { return static_cast<int>(lasciate_.size()); }
    bool conScaricate() const { return scaricate_ != nullptr; }
    const std::string& versione() const { return versione_; }
    // The rule files that did not compile and were left out.
    const std::vector<std::string>& regoleRotte() const { return rotte_; }
    // The installed sources ("apple", "copioni", "elastic") that gave no
    // rule at all (their file missing, unreadable or broken): a scan with
    // this engine has fewer rules than Velto's own and must say so.
    const std::vector<std::string>& senzaRegole() const { return senzaRegole_; }
    // The time a file may take before its scan is cut short (tests shorten it).
    void impostaAttesaSecondi(int secondi) { attesaSecondi_ = secondi; }
    // The same for a pass of the download's rules alone.
    void impostaAttesaScaricateSecondi(int secondi) { attesaScaricateSecondi_ = secondi; }

private:
    friend class EsaminatoreAntivirus;
    MotoreAntivirus() = default;
    std::unique_ptr<RegoleYara> regole_;      // the installed rules, from their text
    std::unique_ptr<RegoleYara> scaricate_;   // the downloaded rules, when in use
    std::set<std::string> installate_;        // the installed public rules' names
    std::set<std::string> lasciate_;          // the download's rules that bear one of those names
    int numeroInstallate_ = 0;
    int numeroScaricate_ = 0;
    std::string versione_ = "?";
    std::vector<std::string> rotte_;
    std::vector<std::string> senzaRegole_;
    int attesaSecondi_ = limitiAntivirus::attesaScansioneSecondi;
    int attesaScaricateSecondi_ = limitiAntivirus::attesaScaricateSecondi;
};

// The first rules bundle whose "Contents/Resources/XProtect.yara" is a readable
// file: the platform's two places, then Velto's own in its resources.
std::optional<std::filesystem::path> pacchettoRegole();
// The downloaded file while it is the one the updater recorded, else Velto's
// own Elastic copy when readable: the Elastic text the updater compares a
// new download with.
std::optional<std::filesystem::path> percorsoRegoleElastic();
// The installed sources, each from its one file (root's files under the
// install): the bundle's two, in "apple" and "copioni", and Velto's own
// Elastic copy, in "elastic".
std::vector<RegoleCompilate::Fonte> fontiInstallate(const std::filesystem::path& pacchetto);
// Their files, with the bundle found now.
std::vector<std::filesystem::path> fileRegoleInstallate();
// A file's whole content when it is readable UTF-8 text.
std::optional<std::string> leggiTestoUtf8(const std::filesystem::path& file);
// The public rules written in the files Velto installed, counted in their
// text, before any engine loads them; absent without a bundle. Never a
// record of the user's, and never what a scan will load: only an engine
// tells that.
std::optional<std::int64_t> numeroRegoleInstallate();

}  // namespace velto
