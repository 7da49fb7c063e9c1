#pragma once
// Work done as root on the user's word: the desktop's password dialog asks,
// and a fixed script runs with the rights it grants.
#include <string>
#include <vector>

namespace velto {

// Runs a fixed script as root through pkexec: `/bin/sh -c <copione> velto <argomenti…>`.
// The script reads its arguments as "$1", "$2"…: paths and names never become
// script text. True when the script ran and exited 0; false when the password
// was not given, pkexec is missing, or the script failed. `uscita` receives what
// it printed (UTF-8, invalid sequences replaced).
bool eseguiComeAmministratore(const std::string& copione, const std::vector<std::string>& argomenti,
                              std::string* uscita = nullptr);

}  // namespace velto
