#pragma once
// The AI-junk trial: a whole space analysis of this home at the middle grade,
// the AI-junk analysis built from it, and its JSON report (pretty-printed,
// keys sorted) with the seconds each took, tool by tool.
#include <string>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto {

struct ProvaSpazzaturaAI {
    AnalisiSpazio spazio;
    double spazioSecondi = 0;
    AnalisiAI ai;
};

// Slow (the whole home is measured); never fails.
ProvaSpazzaturaAI eseguiProvaSpazzaturaAI();
// The report's text, with a final line feed.
std::string rapportoProvaSpazzaturaAI(const ProvaSpazzaturaAI& prova);

}  // namespace velto
