#pragma once
// The app seal check of a whole-disk (`totale`) scan: every app of the system
// and of the home, checked side by side.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

// The seal verdict of one app bundle: nothing when intact, else why not.
using VerificaSigillo = std::function<std::optional<std::string>(const std::string& app)>;
std::optional<std::string> verificaSigilloDellaFirma(const std::string& app);

// What the check found; the walk reads no first bytes inside a sealed bundle.
struct SigilliApp {
    std::set<std::string> sigillate;                               // bundle paths
    std::vector<std::pair<std::string, std::string>> nonIntegre;   // app name, why not
    int controllate = 0;
};

// Checks the apps of the system's and the home's application folders, on a few
// threads (of low priority unless `svelta`); a stop leaves the rest unchecked.
SigilliApp controllaSigilli(const std::string& casa, const VerificaSigillo& verifica, bool svelta,
                            const std::function<bool()>& ferma, const AvanzamentoScansione& avanzamento);

}  // namespace velto
