#pragma once
// "--nuove-foto": three sheets rendered off screen with staged sample content,
// light then dark: the remedies, the login-items tab of the background
// services (with sample items, then asking for the permission) and the
// updates tab of the uninstaller (sample updates made from the apps really
// installed). Eight pictures of 892 × 892, then the process ends.
#include <functional>
#include <string>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"
#include "motore/Disinstalla/AppDaTogliere.h"

class QWidget;

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when the switch and its folder were given.
bool avviaNuoveFoto(const ArgomentiProve& argomenti);

// The sample update of the app at position `i` of the filtered list.
Aggiornamenti::Aggiornamento aggiornamentoDiProva(std::size_t i, const AppDaTogliere& app);

// The installed apps that bear one of the names, in the installed apps' order.
std::vector<AppDaTogliere> appDiNome(const std::vector<AppDaTogliere>& installate, const std::vector<std::string>& nomi);

// The sheet on its card: 760 × 760 points with 36 points of margin on the
// card of the scheme's background, 30 more on a light grey veil (892 × 892).
// The sheet is made inside the card, so it is built in the card's scheme.
using FabbricaFoglio = std::function<QWidget*(QWidget* genitore)>;
QWidget* foglioSuCarta(const FabbricaFoglio& fabbrica, bool scuro);

}  // namespace velto::Prove
