#pragma once
// Browser extensions: the downloaded list of malicious ones, the names the
// extensions give themselves, and the two scanners of the Chromium-family
// profiles (at their Linux places, and where macOS keeps them in a home copied here).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// Identifier → (category, name) of the list's lines of a serious category.
using ListaEstensioniMalevole = std::map<std::string, std::pair<std::string, std::string>>;
ListaEstensioniMalevole estensioniMalevole();

// The display name of one installed version folder (the folder holding
// manifest.json), its "__MSG_…__" key looked up in the locale files.
std::optional<std::string> nomeEstensioneBrowser(const std::string& cartellaVersione);

// "Browser · name · label" for every listed extension installed, once each, sorted.
std::vector<std::string> estensioniNellaListaNera();
// "Browser · name" for every named extension of the browsers the system knows best.
std::vector<std::string> estensioniInstallate();

// The rows "Estensioni nella lista nera" and "Estensioni del browser", each only when it has lines.
std::vector<ControlloMac> righeEstensioniBrowser();

}  // namespace velto
