#pragma once
// The password's way: the helper's executable run once as root by pkexec for
// one request, `velto-aiutante <verbo> <argomenti…>` (piattaforma/ProgrammaRadice.h).
// Each item goes through the helper's own checked operations and admission
// rules, and is answered with one result line; nothing of the environment is
// trusted, and the only user it acts for is the one pkexec names.
#include <string>
#include <vector>

#include "aiutante/Aiutante.h"

namespace velto {

// Carries out the request `argomenti` (the verb first) and appends its result
// lines to `uscita`. 0 once the request ran, whatever each item's end; 64 for
// a request of no known shape, in which case nothing was done.
int eseguiUnaVolta(const std::vector<std::string>& argomenti, ContestoAiutante contesto, std::string& uscita);

// The product's entry for the password's way: only as root started by pkexec
// (real and effective user 0, PKEXEC_UID a decimal user), with the environment
// cleared before anything runs; 77 otherwise. Writes the result lines to
// standard output.
int principaleUnaVolta(int argc, char** argv);

}  // namespace velto
