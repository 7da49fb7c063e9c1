#pragma once
// The facts the antivirus page shows about the installed rules: the version
// of the rules bundle, when the updater last brought new rules and whether
// its last run failed, the number of rules its files hold, and whether the
// platform's own automatic checks are on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/NucleoAntivirus.h"

namespace velto {

class RegoleAntivirus {
public:
    explicit RegoleAntivirus(NucleoAntivirus& nucleo) : nucleo_(nucleo) {}

    const std::string& versione() const { return versione_; }
    // The date of the last update that succeeded; nothing when none did.
    const std::optional<std::string>& aggiornate() const { return aggiornate_; }
    // Why the updater's last run failed; nothing when it went well (or never ran).
    const std::optional<std::string>& erroreAggiornamento() const { return erroreAggiornamento_; }
    // The rules written in Velto's installed files, counted in their text;
    // nothing without a bundle. Not what a scan loads: that is the scan's.
    std::optional<std::int64_t> numeroRegole() const { return numeroRegole_; }
    // The rule files left out because they do not compile.
    const std::vector<std::string>& rotte() const { return rotte_; }
    // Nothing while the status tool has not answered or is missing.
    std::optional<bool> automatici() const { return automatici_; }
    // Moves on with every change of the facts above.
    const VersioneModello& versioneFatti() const { return versioneFatti_; }

    // Reads the files at once and the status tool's output off the model's thread.
    void leggi();

private:
    void leggiFile();

    NucleoAntivirus& nucleo_;
    std::string versione_ = "–";
    std::optional<std::string> aggiornate_;
    std::optional<std::string> erroreAggiornamento_;
    std::optional<std::int64_t> numeroRegole_;
    std::vector<std::string> rotte_;
    bool provate_ = true;       // a compile told the figures of the files as they are
    bool preparando_ = false;   // a child is compiling them
    std::optional<bool> automatici_;
    VersioneModello versioneFatti_;
};

}  // namespace velto
