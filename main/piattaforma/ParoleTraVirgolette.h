#pragma once
// The words of a command line written in a file (a desktop entry's Exec, a
// unit's ExecStart): split at blanks and tabs, quotes and their escapes undone.
// Nothing here runs a shell; the words become an argv as they are.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum class StileParole {
    desktop,   // double quotes; a backslash escapes only inside them
    unita,     // single and double quotes; a backslash escapes anywhere
};

std::vector<std::string> paroleTraVirgolette(std::string_view riga, StileParole stile);

}  // namespace velto
