#pragma once
// The leftovers photos ("--resti-foto" folder bundle…): the uninstaller panel
// staged with the leftovers of the chosen apps and rendered off screen, the
// leftover step light and dark, the summary as it first comes, and the summary
// with the user's personal data chosen too. The process then ends with status 0.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Prove {

class ArgomentiProve;

// The leftovers window is taller than the list's: 760 × 1100 points inside the rim.
inline constexpr int altezzaModaleRestiPunti = 1100;

// Of the installed apps, those whose path is one of the bundles, in the list's order, each once.
std::vector<AppDaTogliere> appScelte(const std::vector<AppDaTogliere>& installate,
                                     const std::vector<std::string>& pacchetti);
// The leftovers of each app against every installed app, read once, in the apps' order.
std::vector<Disinstallazione> cercaRestiDi(const std::vector<AppDaTogliere>& app);

// The body; `fine` runs after the fourth picture.
void fotografaResti(const std::filesystem::path& cartella, std::vector<std::string> pacchetti, std::function<void()> fine);

// The dispatcher's entry: true when a folder and at least one bundle follow the switch.
bool avviaRestiFoto(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
