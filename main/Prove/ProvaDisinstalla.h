#pragma once
// "--prova-disinstalla": the uninstaller end to end on a fake app. The trial
// builds a bundle with a plug-in, leftovers of the kinds the search looks for
// and the folder of another app that must survive; then it runs the real
// installed-app reader, leftover search, plan and executor on it, checks what
// was found and what is gone, takes its fakes back out of the Trash and writes
// one report line per finding ("OK: ", "ERRORE: ", "MANCANO: ", "RIMASTI: ").
// It always works in a home of its own, a private folder that goes with
// everything in it at the end: never the person's real home.
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when the switch and its report file were given.
bool avviaProvaDisinstalla(const ArgomentiProve& argomenti);

// The trial in the current places' home; its report lines.
std::vector<std::string> provaDisinstallaAppFinta();

}  // namespace velto::Prove
