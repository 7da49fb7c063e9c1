#pragma once
// "--spazzatura-ai" file: the AI-junk trial. A whole space analysis and the
// AI-junk analysis run on a thread of their own and their JSON report goes to
// the file; then the AI-junk screen, with the recommended items chosen, is
// drawn light and dark beside it ("<name>-chiaro.png", "<name>-scuro.png")
// and the process ends with status 0.
namespace velto::Prove {

class ArgomentiProve;

inline constexpr int larghezzaFotoAIPunti = 880;
inline constexpr int altezzaFotoAIPunti = 1250;
inline constexpr int margineFotoAIPunti = 28;
inline constexpr double scalaFotoAI = 1.5;

// True when the switch has a file after it and the trial started.
bool provaSpazzaturaAI(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
