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
    bool copioneInLinea = false;          // `copione` is code written in the entry ("sh -c '…'"), not a file
    bool operator==(const Servizio&) const = default;
};

// Every start-up entry: the user's, then all users', then the system's.
std::vector<Servizio> leggiServizi();

// The programs the entries name (the program and every argument that is a
// path), as candidates for scanning: only those that exist and lie outside
// the system's own tool folders; repeats are kept.
std::vector<std::string> programmiDeiServizi();

// What an interpreter (a shell, Python, Perl, Ruby, Node, PHP, Lua…, also
// behind "env") in `argomenti` (the program first) is told to run: the first
// argument that is neither an option nor an option's value, or the code an
// option hands it ("-c", "-e", …).
struct CopioneDiInterprete {
    std::string testo;
    bool inLinea = false;   // code given on the command line, not a file
};
std::optional<CopioneDiInterprete> copioneDiInterprete(const std::string& programma,
                                                       const std::vector<std::string>& argomenti);
// A program that runs scripts (by its name, "env" included).
bool interprete(const std::string& programma);
// Its text alone.
std::optional<std::string> copioneDi(const std::string& programma, const std::vector<std::string>& argomenti);
// The file the entry's interpreter runs, as written: the script it names,
// or the program that code given in line starts ("sh -c '/tmp/x.sh'");
// nothing for a program that is no interpreter or code that names no file.
std::optional<std::string> fileDelCopione(const Servizio& s);

}  // namespace velto::ControlliMac
