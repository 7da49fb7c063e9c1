#pragma once
// The deny-everything sandbox of the children that read untrusted files (the
// scan child's archive check, the arrival check) or compile an untrusted rule
// text (the rules' preparation). A child first opens what it
// will still read, then closes itself in: from then on it can open no file,
// reach no network and start no program.
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

struct FileAperto {
    std::string percorso;
    int descrittore = -1;   // owned by the caller, who closes it
};

// The regular files of at most massimoByteFileSabbiera bytes among the paths,
// opened read-only without following a final link, in input order. Paths that
// cannot be examined or opened are left out.
std::vector<FileAperto> apriPrimaDellaSabbiera(const std::vector<std::string>& percorsi);

// Closes a descriptor from apriPrimaDellaSabbiera (inside the sandbox too).
void chiudiDescrittore(int descrittore);

// Closes this process into the sandbox when it is a scan, arrival or rules
// child (its arguments hold `--scansione-antivirus`, `--controlla-arrivi`,
// `--prepara-regole` or `--cerca-regola-lenta`); true
// when the sandbox is in force. In any other process it changes nothing and
// answers false. The sandbox stays until the process exits.
bool entraNellaSabbiera();

// 2 GiB: still accepted.
inline constexpr std::int64_t massimoByteFileSabbiera = 2'147'483'648;

}  // namespace velto
