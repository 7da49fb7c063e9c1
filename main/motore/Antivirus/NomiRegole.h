#pragma once
// Whose a matching rule is, from where it was loaded, and which system's
// malware it describes, read from its name: Elastic names its rules after the
// platform ("Linux_…", "MacOS_…", "Multi_…"), Velto's own carry "Velto" in
// theirs. A name says nothing of who wrote the rule: anyone can give one.
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// Elastic's own rule (not one of Velto's stand-ins that share its naming).
bool regolaDiElastic(const std::string& nome);
// The name a rule of Velto's goes by now: its stand-ins were once named like
// Elastic's macOS rules ("MacOS_Velto_…"), and results, cards and arrivals
// kept from then still hold those names; any other name stays as it is.
std::string nomeRegolaDiOggi(const std::string& nome);
// "Elastic" or "Velto": who wrote an installed rule; empty for the download's.
std::string autoreRegola(const RegolaTrovata& regola);
// "Malware per Linux: …", "Malware per un altro sistema: …" or "Malware: …", with the
// rule's description (its name when it has none).
std::string titoloMalware(const RegolaTrovata& regola);

// Velto's own EICAR rule: the harmless file made to try antiviruses. A
// downloaded rule of that name proves nothing.
bool regolaDelFileDiProva(const RegolaTrovata& regola);
// How serious a match is: 2 an installed rule's that is no test, 1 a
// downloaded rule's, 0 the EICAR test file. The most serious names a finding.
int gravitaRegola(const RegolaTrovata& regola);
// Every match is the test file's: only then is a file, or an archive, the test file.
bool soloFileDiProva(const std::vector<RegolaTrovata>& regole);
// The matches the most serious first, each as serious in the order it came.
std::vector<RegolaTrovata> dallaPiuGrave(std::vector<RegolaTrovata> regole);

}  // namespace velto
