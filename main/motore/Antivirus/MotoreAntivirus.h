#pragma once
// The malware-pattern engine of the child processes that look at files: the
// platform's rules ("apple"), its script rules ("copioni") and the Elastic
// rules ("elastic") compiled into one set, scanned per file or per
// byte range. One engine per unit of work; scans from several threads may
// share it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "piattaforma/RegoleYara.h"

namespace velto {

class MotoreAntivirus {
public:
    // Nothing when no rule set can be had (no rules bundle, the rule library
    // not loading or starting). Velto's own rules are compiled from the
    // installed texts every time; a downloaded Elastic file's set is read
    // from the cache when saved for these very texts (a set of other texts,
    // cut short, not a file, or holding any rule of another namespace is
    // never used, and the counts are the loaded set's own), else compiled
    // and saved for the next process.
    // `pulisci` first deletes the sets saved for other files from the app's
    // cache folder.
    static std::unique_ptr<MotoreAntivirus> crea(bool pulisci = false);
    ~MotoreAntivirus();
    MotoreAntivirus(const MotoreAntivirus&) = delete;
    MotoreAntivirus& operator=(const MotoreAntivirus&) = delete;

    // Rule files that do not begin like a program are not scanned. A scan that
    // errs or times out gives what it matched so far, and says so in `interrotto`;
    // one the rules could not read at all says so in `nonLetto`.
    // Each call makes a scanner of its own: a worker reading many files keeps
    // one in an `EsaminatoreAntivirus`.
    // Without `seguiCollegamenti` a link put in the file's place is not opened (not read).
    std::vector<RegolaTrovata> esaminaFile(const std::string& percorso, bool* interrotto = nullptr,
                                           bool* nonLetto = nullptr, bool seguiCollegamenti = true) const;
    std::vector<RegolaTrovata> esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) const;

    int numeroRegole() const { return numeroRegole_; }
    int numeroElastic() const { return numeroElastic_; }
    const std::string& versione() const { return versione_; }
    // The rule files that did not compile and were left out.
    const std::vector<std::string>& regoleRotte() const { return rotte_; }
    // The sources ("apple", "copioni", "elastic") that gave no rule at all
    // (their file missing, unreadable or broken, and nothing in its place):
    // a scan with this engine has fewer rules than Velto's own and must say so.
    const std::vector<std::string>& senzaRegole() const { return senzaRegole_; }
    // The time a file may take before its scan is cut short (tests shorten it).
    void impostaAttesaSecondi(int secondi) { attesaSecondi_ = secondi; }

private:
    friend class EsaminatoreAntivirus;
    MotoreAntivirus() = default;
    std::unique_ptr<RegoleYara> regole_;      // Velto's own, from the installed texts
    std::unique_ptr<RegoleYara> scaricate_;   // the downloaded Elastic rules, when in use
    int numeroRegole_ = 0;
    int numeroElastic_ = 0;
    std::string versione_ = "?";
    std::vector<std::string> rotte_;
    std::vector<std::string> senzaRegole_;
    int attesaSecondi_ = limitiAntivirus::attesaScansioneSecondi;
};

// The first rules bundle whose "Contents/Resources/XProtect.yara" is a readable
// file: the platform's two places, then Velto's own in its resources.
std::optional<std::filesystem::path> pacchettoRegole();
// The downloaded Elastic file, only while its SHA-256 is the one the updater recorded.
std::optional<std::filesystem::path> percorsoRegoleScaricate();
// That file, else the copy in the app's resources when readable.
std::optional<std::filesystem::path> percorsoRegoleElastic();
// A file's whole content when it is readable UTF-8 text.
std::optional<std::string> leggiTestoUtf8(const std::filesystem::path& file);
// The installed rules, told without compiling them: the public rules
// counted in the text of the files Velto installed (the bundle's two and its
// own Elastic copy; absent without a bundle), and which files the last
// compile of the files in use left out, when one ran. The count is never a
// saved record's, which any program of the user can rewrite, and never what a
// scan will load: only an engine tells that (`ContoRegole`).
struct RegoleInstallate {
    std::int64_t regole = 0;
    std::vector<std::string> rotte;
    bool provate = false;   // a compile of these files told which ones do not compile
};
std::optional<RegoleInstallate> regoleInstallate();
std::optional<std::int64_t> numeroRegoleInstallate();

}  // namespace velto
