#pragma once
// Compiling rule texts into one set, a source at a time, where a file that
// does not compile costs only its own rules; and telling whether the rule
// files changed since a compile, without reading them.
//
// No compiled set is ever saved or read back: the rule library warns that a
// compiled set from an untrusted source can run code in the process that
// loads it, and every folder of the user's can be written by any program of
// theirs. Sets are compiled from text by the process that uses them, or, for
// a large download, by one child of this run into memory that only this run
// holds (InsiemeInMemoria).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/RegoleYara.h"

namespace velto::RegoleCompilate {

// One source of rules and the files that may stand for it, in order: a file
// that does not compile gives way to the next.
struct Fonte {
    std::string spazio;
    std::vector<std::filesystem::path> file;
};

// The bytes of each file of each source, in the same order; nothing for a
// file that cannot be read as a regular file. A FIFO or a device in a rule
// file's place is never waited on.
using Testi = std::vector<std::vector<std::optional<std::string>>>;
Testi leggiTesti(const std::vector<Fonte>& fonti);

struct Resoconto {
    std::int64_t regole = 0;                // public rules of the set
    std::vector<std::string> rotte;         // files that did not compile, left out
    std::vector<std::string> senzaRegole;   // namespaces of sources no file of which compiled
    bool operator==(const Resoconto&) const = default;
};

struct Compilate {
    std::unique_ptr<RegoleYara> regole;
    Resoconto resoconto;
};
// One set of every source's first file that compiles. A file that does not
// compile is named and left out, never costing the others their rules; a
// file that cannot be read as UTF-8 text is left out silently. No set when
// the rule library cannot be had.
Compilate compila(const std::vector<Fonte>& fonti, const Testi& testi);

// The identity of these files as they are now (device, inode, size and
// change times of each; a missing file counts as missing): it moves on with
// any change of any of them.
std::string chiave(const std::vector<std::filesystem::path>& file);

// Deletes the compiled sets an earlier Velto left in the cache folder: none
// is read any more, and each one is dead weight.
void cancellaSalvate();

}  // namespace velto::RegoleCompilate
