#pragma once
// "--proposte-prova" file: what the tidy-up would propose on this computer as
// it is, the apps using at least 0.8 % of the processor, which open apps
// count as the owner's own tools, and why each open app may not be put to
// rest. It reads only: no app is put to rest or closed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/DaNonToccare.h"
#include "motore/Monitor/VoceApp.h"

namespace velto::Prove {

class ArgomentiProve;

// What the report is made of, read once the monitor has settled.
struct DatiProposteProva {
    std::vector<Proposta> proposte;
    std::vector<VoceApp> ultimeApp;
    // The open apps, read afresh for each of the last two sections.
    std::function<std::vector<AppInEsecuzione>()> appAperte;
    std::function<bool(const AppInEsecuzione&)> eAppTua;
    std::function<std::optional<std::string>(const AppInEsecuzione&)> motivoDaNonToccare;
};

std::vector<std::string> righeProposteProva(const DatiProposteProva& d);
// The last section's line for one open app: its reason, or "SI PUÒ".
std::string rigaPercheNo(const AppInEsecuzione& app,
                         const std::function<std::optional<std::string>(const AppInEsecuzione&)>& motivo);

void provaProposte(std::string rapporto);
bool avviaProposteProva(const ArgomentiProve& a);

}  // namespace velto::Prove
