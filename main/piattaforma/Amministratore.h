#pragma once
// Work done as root on the user's word: the desktop's password dialog asks,
// and a fixed script runs with the rights it grants.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// How a run as administrator ended. Only `fatto` means the script ran to a
// good end; the others say why it did not, so that a reason shown to the
// person names what really happened (a password refused is not the same as
// no program that could ask for one).
enum class EsitoAmministratore {
    fatto,            // the script ran and exited 0
    fallito,          // the script ran (the password was given) and failed
    passwordNonData,  // the person dismissed the password dialog
    nonPermesso,      // polkit does not let this user act as administrator
    nessunoChiede,    // no program of this desktop can ask for the password (no agent, no pkexec)
};

// Runs a fixed script as root through pkexec: `/bin/sh -c <copione> velto <argomenti…>`.
// The script reads its arguments as "$1", "$2"…: paths and names never become
// script text. `uscita` receives what it printed, standard output first, then
// standard error (UTF-8, invalid sequences replaced).
EsitoAmministratore eseguiComeAmministratoreConEsito(const std::string& copione, const std::vector<std::string>& argomenti,
                                                     std::string* uscita = nullptr);
// The same, true only for `fatto`.
bool eseguiComeAmministratore(const std::string& copione, const std::vector<std::string>& argomenti,
                              std::string* uscita = nullptr);

// pkexec's own end read from its exit status and its standard error: 126 is a
// dismissed dialog; 127 with pkexec's message about the authentication agent
// (none registered, or its text agent could not start without a terminal)
// means nobody could ask; 127 with "Not authorized" is a refusal; any other
// status is the script's own.
EsitoAmministratore esitoDiPkexec(bool avviato, bool segnale, int stato, std::string_view errore);

}  // namespace velto
