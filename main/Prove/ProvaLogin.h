#pragma once
// "--prova-login <input> <output>": the deep login-items, profiles and ports
// checks over an administrator output saved in a file, one text per check,
// then the process ends.
#include <string>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto::Prove {

class ArgomentiProve;

// Runs and ends the process when both files follow the switch and the input
// reads as UTF-8 text; otherwise returns and the chain goes on.
void provaLogin(const ArgomentiProve& argomenti);

// "[livello] gruppo · titolo: valore", then each detail on its own line after four blanks.
std::string rigaControlloMac(const ControlloMac& controllo);

}  // namespace velto::Prove
