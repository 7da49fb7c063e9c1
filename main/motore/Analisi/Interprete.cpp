/*
 * Tells whether a program name is in a fixed set, by exact match with case: "python3" is found,
 * "python3.11" is not.
 */
#include "motore/Analisi/Interprete.h"

#include <set>

namespace velto {

bool eInterprete(const std::string& nome) {
    static const std::set<std::string> interpreti{"sh",   "bash", "dash",     "env",  "python", "python2", "python3",
                                                  "perl", "ruby", "java",     "node", "gjs",    "mono",    "wine",
                                                  "snap", "electron", "flatpak", "xdg-open"};
    return interpreti.contains(nome);
}

}  // namespace velto
