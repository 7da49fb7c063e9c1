#pragma once
// The gate every switch passes at start: a fixed table of child modes, each
// with the options it allows and how many words of its own follow it.
// Anything else (another switch, one word too many) cuts the list to the
// program path.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

// What may follow one mode: its own words (none beginning with "-"), between
// `minimo` and `massimo` of them wherever they stand, and each option at most
// once; an option of `conValore` takes the word after it, when there is one,
// as its value. A child mode's whole shape also says which words of its own
// it takes (`parola`; any when null); `figlio`: a mode whose process never
// shows a window. The space children check their depth and folder
// themselves, and say which was wrong.
struct FormaModo {
    std::size_t minimo = 0;
    std::size_t massimo = 0;
    std::set<std::string> interruttori;
    std::set<std::string> conValore;
    bool figlio = true;
    bool (*parola)(const std::string&) = nullptr;
};
const std::map<std::string, FormaModo>& formeModi();

// Each mode with the names of the options it allows.
const std::map<std::string, std::set<std::string>>& argomentiPermessi();

// Pure: the list as the process will see it.
std::vector<std::string> filtraArgomenti(const std::vector<std::string>& argomenti);

// Why a list that asks for a child mode (the program first, the mode right
// after it) cannot run: any other shape of words than the mode's own. The
// process then says so on its standard error and ends with status 2, never
// starting a window or running the mode on a guess. Nothing when the list
// asks for no child mode, or has the mode's shape.
std::optional<std::string> formaDelFiglioRifiutata(const std::vector<std::string>& argomenti);
// The same at the very start of a process: the refusal on standard error and
// status 2.
void rifiutaFormaDelFiglio(int argc, char** argv);

// Whether a process started with these arguments (the program first) is a copy
// the person uses: what the gate leaves is the bare program or the relaunch
// switch, never a child mode.
bool copiaInterattiva(const std::vector<std::string>& argomenti);

// Replaces the process's argument list with the filtered one and removes every
// environment variable whose name begins with "VELTO_".
void ripulisciAvvio(int argc, char** argv);

}  // namespace velto
