#pragma once
// The system log (the journal keeps it): one notice line at a time, for what a
// user or an administrator may look for after the fact.
#include <string>

namespace velto {

// A notice under the program's own name.
void notaNelRegistroDiSistema(const std::string& riga);
// A notice under Velto's identifier and this process's id, so the lines of two
// copies can be told apart.
void notaDiVeltoNelRegistroDiSistema(const std::string& riga);

}  // namespace velto
