#pragma once
// The confirmed removal plan: what the user chose, less what is gone, what
// may not be removed and what belongs to an app still running.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Disinstalla {

struct ElementoProva {
    std::string app;   // the display name of the app the leftover belongs to
    Resto resto;
    bool operator==(const ElementoProva&) const = default;
};

struct Prova {
    std::vector<ElementoProva> elementi;   // leftovers to remove
    std::vector<AppDaTogliere> app;        // apps to remove
    std::vector<std::string> sparite;      // chosen, but gone or refused
    std::vector<std::string> aperte;       // display names of apps that run: left out with all their leftovers
    bool operator==(const Prova&) const = default;
};

// True when an app with that display name runs now.
using AppInEsecuzione = std::function<bool(const std::string& nome)>;

Prova preparaProva(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& togliApp,
                   const std::set<std::string>& resti, const AppInEsecuzione& inEsecuzione = {});

// The counts the confirmation shows.
int quantiDiSistema(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app);
std::vector<std::string> appConDatiTuoi(const std::vector<ElementoProva>& elementi);
std::int64_t pesoProva(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app);
int quantiServizi(const std::vector<ElementoProva>& elementi);
// What the plan removes for good: the apps that do not go to the Trash (an
// AppImage and a program in the home do) and the leftovers that are not the
// person's own data, which go there too.
std::int64_t pesoPerSempre(const Prova& prova);

}  // namespace velto::Disinstalla

namespace velto {

// Whether the system lets Velto change other apps. Linux keeps no such
// permission: always absent, so none is ever reported missing.
std::optional<bool> permessoGestioneApp();

}  // namespace velto
