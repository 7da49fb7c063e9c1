#pragma once
// The gate every switch passes at start: a fixed table of child modes and the
// options each allows. Anything else cuts the list to the program path.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velto {

const std::map<std::string, std::set<std::string>>& argomentiPermessi();

// Pure: the list as the process will see it.
std::vector<std::string> filtraArgomenti(const std::vector<std::string>& argomenti);

// Whether a process started with these arguments (the program first) is a copy
// the person uses: what the gate leaves is the bare program or the relaunch
// switch, never a child mode.
bool copiaInterattiva(const std::vector<std::string>& argomenti);

// Replaces the process's argument list with the filtered one and removes every
// environment variable whose name begins with "VELTO_".
void ripulisciAvvio(int argc, char** argv);

}  // namespace velto
