#pragma once
// The facts the antivirus page shows about the installed rules: the version
// and date of the platform bundle, the number of Elastic rules, and whether
// the platform's own automatic checks are on.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Antivirus/NucleoAntivirus.h"

namespace velto {

class RegoleAntivirus {
public:
    explicit RegoleAntivirus(NucleoAntivirus& nucleo) : nucleo_(nucleo) {}

    const std::string& versione() const { return versione_; }
    const std::optional<std::string>& aggiornate() const { return aggiornate_; }
    // Nothing while the status tool has not answered or is missing.
    std::optional<bool> automatici() const { return automatici_; }
    std::int64_t numeroElastic() const { return numeroElastic_; }
    // Moves on with every change of the four facts above.
    const VersioneModello& versioneFatti() const { return versioneFatti_; }

    // Reads the files at once and the status tool's output off the model's thread.
    void leggi();

private:
    void leggiFile();

    NucleoAntivirus& nucleo_;
    std::string versione_ = "–";
    std::optional<std::string> aggiornate_;
    std::optional<bool> automatici_;
    std::int64_t numeroElastic_ = 0;
    VersioneModello versioneFatti_;
};

}  // namespace velto
