#pragma once
// Programs a scan looks at beyond the usual folders: those running now, and
// those lying in folders anyone may write to.
#include <string>
#include <vector>

namespace velto {

// The executables of the running processes that are not the system's own
// (outside /System, /usr, /sbin, /bin and /Library/Apple), each once.
std::vector<std::string> programmiInEsecuzione();

// At most 40 programs (executable files that begin like a program: a Mach-O
// or ELF header, or "#!") under `cartella`, walking at most `profondita`
// folder levels down without entering app, framework, bundle or plug-in
// bundles, without following links or leaving the folder's volume.
std::vector<std::string> programmiInCartella(const std::string& cartella, int profondita);

}  // namespace velto
