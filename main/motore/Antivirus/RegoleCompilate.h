#pragma once
// The compiled rules kept in the app's cache folder, so that a process that
// needs them (the arrival check above all, which must answer within seconds)
// reads a compiled set instead of compiling a huge downloaded rule file again.
// The cache folder is the user's: any program of theirs can write there a
// set whose head and digests match, so a saved set never stands in for
// Velto's own rules (those are compiled from the installed text every time,
// which takes milliseconds). What is read back is only the compilation of the
// downloaded Elastic file, which is itself the user's file: a set that holds
// a rule of any other namespace is refused. The cache is a speed-up, never a
// source of truth: a set is named by a key made of the identity of every rule
// file, and used only when the digest written with it is the digest of the
// very texts the rules would be compiled from now (and of the library that
// compiles them), and when its bytes are whole. Anything else found under the
// name (a file cut short, a set compiled from other files, a FIFO, a folder,
// a file that does not read) is left, said in the system log, and the rules
// are compiled in memory. Each saved file carries a small record of how many
// rules the engine holds and which files did not compile, for the processes
// that show the rules without loading them; being the user's file, it tells
// them which files to name as broken, never how many rules Velto has.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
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
// The set saved under the key, when it is the compilation of exactly
// `impronta`, whole, and its public rules hold every one of `nomi` and are
// all in the namespace `spazio`; nothing otherwise (a set found but not used is said in the
// system log). The record's rule counts are the set's own; its files that did
// not compile are the head's. The set's bytes go to the rule library as they
// are read, with their digest taken on the way: no copy of the set is held.
// Never blocks on what stands in the set's place.
std::optional<Caricate> carica(const std::string& chiave, const std::string& impronta, const std::string& spazio,
                               const std::set<std::string>& nomi);
// Writes the set, its digest and its record as one file, whole or not at all,
// in place of whatever held the name; a failure (a folder that cannot be
// written, a full disk) leaves no file that a later process would take, is
// said in the system log, and answers false.
bool salva(const std::string& chiave, const std::string& impronta, const RegoleYara& regole,
           const Resoconto& resoconto);
// Deletes every saved set and record of another key, and what a process that
// ended while writing one left behind.
void cancellaAltre(const std::string& chiave);
// Deletes every saved set: after a reader of one ended on a crash, the next
// process compiles from the rule files instead of reading it again.
void cancellaTutte();

}  // namespace velto::RegoleCompilate
