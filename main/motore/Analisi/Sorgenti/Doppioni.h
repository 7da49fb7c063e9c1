#pragma once
// Files with the same bytes: candidates share their exact size, then their
// first and last blocks, then their fingerprint; one copy stays, chosen by fixed rules, the others go to the Trash.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct CorsaDelGiro;

// The SHA-256 of the file's first `limiteByte` bytes, or of all of it without
// a limit, read in chunks of 1 MiB. Nothing when the file cannot be opened,
// is not a regular file, does not have `dimensione` bytes, fails a read,
// ends early, or changes while it is read: a fingerprint always covers what
// it says it covers.
std::optional<std::string> improntaDoppione(const std::string& percorso, std::int64_t dimensione,
                                            std::optional<std::int64_t> limiteByte = {});

// The SHA-256 of the file's first and last 64 KiB (the whole file when smaller),
// under the same rules: a file whose ends differ from another's of its size
// cannot be its copy.
std::optional<std::string> improntaEstremi(const std::string& percorso, std::int64_t dimensione);

// One item per set of identical files, from the candidates grouped by size.
void guardaDoppioni(const CorsaDelGiro& corsa, const std::map<std::int64_t, std::vector<std::string>>& perDimensione);

}  // namespace velto
