#pragma once
// The gate every switch passes at start: a fixed table of child modes, each
// with the options it allows and how many words of its own follow it.
// Anything else (another switch, one word too many) cuts the list to the
// program path.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velto {

// What may follow one mode: its own words (none beginning with "-"), between
// `minimo` and `massimo` of them wherever they stand, and each option at most
// once; an option of `conValore` takes the word after it, when there is one,
// as its value.
struct FormaModo {
    std::size_t minimo = 0;
    std::size_t massimo = 0;
    std::set<std::string> interruttori;
    std::set<std::string> conValore;
};
const std::map<std::string, FormaModo>& formeModi();

// Each mode with the names of the options it allows.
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
