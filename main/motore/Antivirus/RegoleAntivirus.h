#pragma once
// The facts the antivirus page shows about the rules: the version of the
// rules bundle, the figures of this run's compile of them (the installed
// rules and the download's, which files it left out), the download's state
// and the date the updater recorded for it, whether the updater's last run
// failed, and whether the platform's own automatic checks are on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/NucleoAntivirus.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"

namespace velto {

class RegoleAntivirus {
public:
    explicit RegoleAntivirus(NucleoAntivirus& nucleo) : nucleo_(nucleo) {}

    const std::string& versione() const { return versione_; }
    // The downloaded rules' row: what this run's compile loaded, with the updater's date.
    const RigaScaricate& scaricate() const { return scaricate_; }
    // When the updater says it brought the download: a date of the download only.
    const std::optional<Orologio::Istante>& dataScaricate() const { return dataScaricate_; }
    // Why the updater's last run failed; nothing when it went well (or never ran).
    const std::optional<std::string>& erroreAggiornamento() const { return erroreAggiornamento_; }
    // The rules written in Velto's installed files, counted in their text;
    // nothing without a bundle. Not what a scan loads: that is the scan's.
    std::optional<std::int64_t> numeroRegole() const { return numeroRegole_; }
    // The figures of this run's compile of the rule files as they are now;
    // nothing before one.
    const std::optional<CompilazioneRegole>& compilate() const { return compilate_; }
    // The rule files this run's compile left out because they do not compile.
    const std::vector<std::string>& rotte() const { return rotte_; }
    // Nothing while the status tool has not answered or is missing.
    std::optional<bool> automatici() const { return automatici_; }
    // Moves on with every change of the facts above.
    const VersioneModello& versioneFatti() const { return versioneFatti_; }

    // Reads the files at once and the status tool's output off the model's
    // thread; rule files no compile of this run has seen as they are are
    // compiled by a child first, and the facts read again.
    void leggi();

private:
    void leggiFile();

    NucleoAntivirus& nucleo_;
    std::string versione_ = "–";
    RigaScaricate scaricate_{"nessuna", LivelloRiga::info};
    std::optional<Orologio::Istante> dataScaricate_;
    std::optional<std::string> erroreAggiornamento_;
    std::optional<std::int64_t> numeroRegole_;
    std::optional<CompilazioneRegole> compilate_;
    std::vector<std::string> rotte_;
    bool preparando_ = false;   // a child is compiling them
    std::optional<bool> automatici_;
    VersioneModello versioneFatti_;
};

}  // namespace velto
