#pragma once
// Text reports that time and list what two features find on this computer:
// "--servizi" (the background services), "--disinstalla-cerca" (the installed
// apps and the leftover search for apps named on the command line) and
// "--resti-di" (the leftover search for given bundles with a mark and notes per
// leftover, the cost of the app icons and the refusal of protected folders).
// Each starts on a thread of its own, writes its file and ends the process.
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entries: true when the switch matched (and its mode started).
bool avviaMisureTesto(const ArgomentiProve& argomenti);

// The report bodies, without the writing and the end of the process.
std::vector<std::string> righeServizi();
std::vector<std::string> righeCercaResti(const std::vector<std::string>& nomi);
std::vector<std::string> righeRestiDi(const std::vector<std::string>& pacchetti, const std::vector<std::string>& altre,
                                      bool conAltre);

// An app built from nothing but a bundle path.
AppDaTogliere appDaPacchetto(const std::string& percorso);
// A path under the home folder written as "~/…"; any other whole.
std::string percorsoDaCasa(const std::string& percorso);

}  // namespace velto::Prove
