#pragma once
// The start-up entries as the antivirus's checks see them: which program each
// one starts, which script that program runs, and for whom.
#include <optional>
#include <string>
#include <vector>

namespace velto::ControlliMac {

struct Servizio {
    std::string plist;                    // the entry's file
    std::string label;
    std::string programma;                // empty when the entry names none
    std::optional<std::string> copione;   // the script an interpreter is told to run
    std::string dove;                     // for whom it runs, in words
    bool root = false;                    // it runs as the administrator
    bool operator==(const Servizio&) const = default;
};

// Every start-up entry: the user's, then all users', then the system's.
std::vector<Servizio> leggiServizi();

// The programs the entries name (the program and every argument that is a
// path), as candidates for scanning: only those that exist and lie outside
// the system's own tool folders; repeats are kept.
std::vector<std::string> programmiDeiServizi();

// The script an interpreter in `argomenti` (the program first) is told to run:
// the first argument after the program that is not an option.
std::optional<std::string> copioneDi(const std::string& programma, const std::vector<std::string>& argomenti);

}  // namespace velto::ControlliMac
