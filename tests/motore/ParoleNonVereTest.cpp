// The words check that the audit and the scan tests lean on: a name that is
// only a name is found however it is written, the phrasings of a start at
// power-on and of a developer's signature are found, and the words that are
// also common Italian ("una mail") or true here pass.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "supporto/ParoleNonVere.h"

namespace velto::prova {
namespace {

TEST(ParoleNonVere, TrovaINomiComunqueScrittiELeFrasiDiUnAltroSistema) {
    const std::pair<const char*, const char*> falsi[] = {
        {"Regola di Velto «MacOS_Velto_Python_Shell_Remota»", "macOS"},
        {"regola macos_shell", "macOS"},
        {"MACOS", "macOS"},
        {"la ricerca di SPOTLIGHT", "Spotlight"},
        {"Non si aprirà più da sola quando accendi il computer", "accendi il computer"},
        {"Legge gli Elementi di login di tutto il computer", "elementi di login"},
        {"Firmate da sviluppatori registrati, 3 su 6", "sviluppatori registrati"},
        {"Senza firma di uno sviluppatore", "firma di uno sviluppatore"},
        {"Firmate ma non notarizzate", "notarizzat"},
        {"Apri il Finder", "Finder"},
    };
    for (const auto& [testo, parola] : falsi) {
        const std::vector<std::string> trovate = paroleNonVere(testo);
        EXPECT_NE(std::find(trovate.begin(), trovate.end(), parola), trovate.end()) << testo;
    }
    for (const char* vero : {"Ti mando una mail", "Non si aprirà più da sola quando accedi", "Da un pacchetto di Debian",
                             "Il computer è acceso da 9 giorni", "Regola di Velto «Velto_Python_Shell_Remota»", "3 luglio"})
        EXPECT_TRUE(paroleNonVere(vero).empty()) << vero;
}

}  // namespace
}  // namespace velto::prova
