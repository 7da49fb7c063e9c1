#pragma once
// The rows of the deep checks of a whole-disk (`totale`) scan, one check each,
// in the groups the report shows.
#include <cstddef>
#include <string>
#include <vector>

#include "motore/Antivirus/DiscoIntero.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LetturaProfonda.h"
#include "motore/Antivirus/SigilliApp.h"

namespace velto {

// The intact apps (where there are app bundles), those to look at, and our own apps signed at home.
std::vector<ControlloMac> righeDeiSigilli(const SigilliApp& sigilli);
// What the walk looked at and the programs it found behind a harmless name.
std::vector<ControlloMac> righeDelDisco(const DiscoIntero& disco);
// The apps holding a privacy permission, and the strong ones held by unsigned
// programs, read from the other system's register of them; no row where none
// is read (it grants nothing here).
std::vector<ControlloMac> permessiPrivacy(const std::string& casa);
// The risky lines of the shell's start-up files of the home and of the system.
std::vector<ControlloMac> fileDellaShell(const std::string& casa);
// The login and background items of every user, from the system read; no
// row where the other system's register of them and its tool are not.
std::vector<ControlloMac> elementiDiLogin(const LetturaProfonda& lettura);
// The configuration profiles (from the system read; no row where their tool
// does not exist) and the listening programs, always last.
std::vector<ControlloMac> profiliEPorte(const LetturaProfonda& lettura);

// The entries of a listening-socket listing (lsof): program · porta N · user, each once, sorted.
std::vector<std::string> programmiInAscolto(const std::string& elenco);

// The names of our own apps, only on our own machine (else none).
const std::vector<std::string>& nomiAppDelProduttoreQui();

}  // namespace velto
