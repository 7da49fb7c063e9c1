#pragma once
// Builds one AI-junk analysis: every scanner in its fixed slot, the projects
// made with an agent, the tools kept and sorted.
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto {

// Slow (listings, measures, git); runs off the interface's thread; never fails.
AnalisiAI costruisciAnalisiAI(const std::optional<AnalisiSpazio>& ultima);

// The outermost project folders: the ones found in the home, plus the project
// roots of the last space analysis' project builds.
std::vector<std::string> progettiAgenteDa(const std::vector<std::string>& trovati,
                                          const std::optional<AnalisiSpazio>& ultima);
// The projects tool: copies of the last analysis' project items lying in a project folder.
std::optional<StrumentoAI> strumentoProgetti(const std::optional<AnalisiSpazio>& ultima,
                                             const std::vector<std::string>& progettiAgente);
// The tools with something to show, larger first, then more items first, then slot order.
std::vector<StrumentoAI> strumentiDaMostrare(std::vector<std::optional<StrumentoAI>> perPosto);

}  // namespace velto
