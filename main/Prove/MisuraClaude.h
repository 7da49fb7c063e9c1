#pragma once
// "--claude <file>": one reading of the Claude desktop app, timed, with the
// memory of the app and of its chats, each running chat and the history and
// packing figures. Runs on a thread of its own and ends the process.
#include <string>
#include <vector>

#include "motore/SpazzaturaAI/StatoClaude.h"

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when "--claude" and its file were given.
bool avviaMisuraClaude(const ArgomentiProve& argomenti);

// The report of one reading that took `secondi`; ages are measured on the process clock.
std::vector<std::string> righeClaude(const StatoClaude& stato, double secondi);

}  // namespace velto::Prove
