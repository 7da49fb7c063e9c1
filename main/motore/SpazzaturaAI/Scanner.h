#pragma once
// The scanners of the AI-junk analysis, one per tool or family of tools, in
// the order the builder runs them. Each reads the disk only, never fails, and
// gives its tool or none.
#include <optional>
#include <string>
#include <vector>

#include "motore/SpazzaturaAI/AnalisiAI.h"
#include "motore/SpazzaturaAI/StatoClaude.h"

namespace velto {

// `processi`: the executables of the running processes, lowercased, one per line.
std::optional<StrumentoAI> strumentoClaude(const std::string& processi);
std::optional<StrumentoAI> strumentoClaudeCode(const std::string& processi,
                                               const std::vector<std::string>& progettiAgente,
                                               const LettoreStatoClaude& leggiStato = leggiStatoClaude);
std::optional<StrumentoAI> strumentoCodex();
std::optional<StrumentoAI> strumentoChatGPT();
// One editor of the Visual Studio Code family: its key, its shown name, its
// bundle, its folder in the support folder and its own folder in the home.
std::optional<StrumentoAI> strumentoEditor(const std::string& id, const std::string& nome, const std::string& bundle,
                                           const std::string& cartellaSupporto,
                                           const std::optional<std::string>& cartellaCasa);
std::optional<StrumentoAI> strumentoOllama();
std::optional<StrumentoAI> modelliLMStudio();
std::optional<StrumentoAI> altriModelliAI();
std::optional<StrumentoAI> strumentiDegliAgenti();

}  // namespace velto
