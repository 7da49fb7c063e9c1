#pragma once
// The pictures of the uninstaller and AI-junk pages ("--foto-ai" folder): a
// real space analysis and a real AI-junk search first, so the pages show the
// user's own data, then the uninstaller page, the AI-junk list and its
// confirmation, light then dark. Nothing is removed. The process then ends
// with status 0.
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// An analysis that never ends holds the tour no longer than this (real time).
inline constexpr double attesaMassimaAnalisiFotoAISecondi = 240;

void fotografaAI(const std::string& cartella);

// The dispatcher's entry: true when a folder follows the switch and the tour started.
bool avviaFotoAI(const ArgomentiProve& a);

}  // namespace velto::Prove
