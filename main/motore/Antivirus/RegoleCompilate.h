#pragma once
// The compiled rules kept in the app's cache folder, so that a process that
// needs them (the arrival check above all, which must answer within seconds)
// reads a compiled set instead of compiling every rule text again. A set is
// named by a key made of the identity of every rule file it could be built
// from: a file changed, added or taken away makes another key, and the old set
// is never read again. Beside each set, a small record says how many rules it
// holds and which files did not compile, for the processes that show the
// rules without loading them.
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

struct Resoconto {
    std::int64_t regole = 0;             // public rules of the set
    std::int64_t elastic = 0;            // of which in the namespace "elastic"
    std::vector<std::string> rotte;      // files that did not compile, left out
    bool operator==(const Resoconto&) const = default;
};

// The key of these sources as their files are now (device, inode, size and
// change times of each; a missing file counts as missing).
std::string chiave(const std::vector<Fonte>& fonti);

std::optional<Resoconto> leggiResoconto(const std::string& chiave);
// Nothing when no set was saved under the key or it does not read. The set
// is written before its record: read it only when the record reads.
std::unique_ptr<RegoleYara> carica(const std::string& chiave);
// Writes the set and its record, each whole or not at all; failures are ignored.
void salva(const std::string& chiave, const RegoleYara& regole, const Resoconto& resoconto);
// Deletes every saved set and record of another key.
void cancellaAltre(const std::string& chiave);

}  // namespace velto::RegoleCompilate
