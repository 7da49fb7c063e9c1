#pragma once
// Binary property lists made byte by byte for the tests of the plist reader
// and of the watchers that meet apps from outside: hostile shapes libplist's
// own writer would never produce.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace velto::prova {

// A binary plist of the given objects, the first one on top; objects name
// each other with 2-byte references (rifPlist).
std::string bplist(const std::vector<std::string>& oggetti);
std::string rifPlist(std::size_t oggetto);
// An object's marker byte (its kind in the high nibble) with its count: inline
// below 15, else a 2-byte integer object after it.
std::string marcatorePlist(unsigned tipo, std::size_t n);

// `fuori` references to one array of `dentro` references to one text of
// `byte` bytes: a few kilobytes on disk, fuori × dentro × byte once every
// reference is followed. Unused objects (false) pad the file to as many
// objects as its longest list has members.
std::string plistCondiviso(std::size_t fuori, std::size_t dentro, std::size_t byte);

// A dictionary of the given texts, plus `chiave` naming plistCondiviso's outer
// list: an Info.plist or a settings file that reads like a real one until its
// shared list is followed. 1,000 × 1,000 references to 64 bytes: about 9 KB
// on disk, a million values and 64 MB once read.
std::string dizionarioCondiviso(const std::vector<std::pair<std::string, std::string>>& testi,
                                const std::string& chiave, std::size_t fuori, std::size_t dentro, std::size_t byte);

}  // namespace velto::prova
