#pragma once
// The compiled rules kept in the app's cache folder, so that a process that
// needs them (the arrival check above all, which must answer within seconds)
// reads a compiled set instead of compiling every rule text again. The cache
// is a speed-up, never a source of truth: a set is named by a key made of the
// identity of every rule file it could be built from, but it is used only
// when the digest written with it is the digest of the very texts the rules
// would be compiled from now (and of the library that compiles them), and
// when its bytes are whole. Anything else found under the name (a file cut
// short, a set compiled from other files, a FIFO, a folder, a file that does
// not read) is left, said in the system log, and the rules are compiled in
// memory. The cache folder is the user's, so any program of theirs can write
// a set with a head that matches: a loaded set is used only when it holds
// every rule it must (Velto's own, by name), and its figures are counted
// from the set itself. Each set carries a small record of how many rules it
// holds and which files did not compile, for the processes that show the
// rules without loading them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
    std::int64_t regole = 0;             // public rules of the set
    std::int64_t elastic = 0;            // of which in the namespace "elastic"
    std::vector<std::string> rotte;      // files that did not compile, left out
    std::vector<std::string> senzaRegole;   // namespaces of sources no file of which compiled
    bool operator==(const Resoconto&) const = default;
};

// The key of these sources as their files are now (device, inode, size and
// change times of each; a missing file counts as missing): the set's name.
std::string chiave(const std::vector<Fonte>& fonti);
// The digest of what a compile of these sources is made of: the sources'
// namespaces, their files' paths and bytes, and the rule library's version.
std::string impronta(const std::vector<Fonte>& fonti, const Testi& testi);

// The record of the set saved under the key for exactly `impronta`; nothing
// otherwise. Reads only the set's head.
std::optional<Resoconto> leggiResoconto(const std::string& chiave, const std::string& impronta);

struct Caricate {
    std::unique_ptr<RegoleYara> regole;
    Resoconto resoconto;
};
// A rule a set must hold: its namespace and its name.
using RegolaAttesa = std::pair<std::string, std::string>;
// The set saved under the key, when it is the compilation of exactly
// `impronta`, whole, and holds every rule of `attese`; nothing otherwise (a
// set found but not used is said in the system log). Its rule counts are the
// set's own, and a source of `fonti` with no public rule in it counts among
// those without rules. The set's bytes go to the rule library as they are
// read, with their digest taken on the way: no copy of the set is held.
// Never blocks on what stands in the set's place.
std::optional<Caricate> carica(const std::string& chiave, const std::string& impronta, const std::vector<Fonte>& fonti,
                               const std::set<RegolaAttesa>& attese);
// Writes the set, its digest and its record as one file, whole or not at all,
// in place of whatever held the name; a failure (a folder that cannot be
// written, a full disk) leaves no file that a later process would take, is
// said in the system log, and answers false.
bool salva(const std::string& chiave, const std::string& impronta, const RegoleYara& regole,
           const Resoconto& resoconto);
// Deletes every saved set and record of another key, and what a process that
// ended while writing one left behind.
void cancellaAltre(const std::string& chiave);

}  // namespace velto::RegoleCompilate
