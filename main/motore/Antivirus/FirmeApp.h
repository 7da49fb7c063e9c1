#pragma once
// The signatures of the installed apps, the first of a scan's system checks:
// altered apps are the most common way malware arrives.
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/FirmaMac.h"

namespace velto {

// The verdicts of `percorsi`, same length and order, read in parallel; a
// verdict that could not be had reads as missing ("?").
std::vector<FirmaMac> firmeInParallelo(const std::vector<std::string>& percorsi);

// One app as the check sees it: the name shown and the path judged.
struct AppDaFirmare {
    std::string nome;
    std::string percorso;
    bool operator==(const AppDaFirmare&) const = default;
};

// The bundles of "/Applications" (and of its folders one level down, except
// "Utilities") and of the home's Applications, then the desktop's own apps
// (their program), in that order.
std::vector<AppDaFirmare> appDaFirmare();

// The rows of the group "Le app" for these apps and their verdicts (same order).
std::vector<ControlloMac> righeFirmeApp(const std::vector<AppDaFirmare>& app, const std::vector<FirmaMac>& firme,
                                        bool macDelProprietario);

// Lists the apps, reads their signatures and makes the rows; the first row is always there.
std::vector<ControlloMac> controllaFirmeDelleApp();

}  // namespace velto
