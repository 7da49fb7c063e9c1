#pragma once
// Versions as the update check compares them: the whole numbers a version
// text holds, in order, compared position by position (a missing position counts 0).
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

// "1.2.3" → 1, 2, 3; "2.1 (456)" → 2, 1, 456; "1.0b5" → 1, 0, 5; "½" → nothing.
std::vector<std::uint64_t> numeriVersione(const std::string& versione);

// a is newer than b: "1.10" than "1.9", "2" than "1.9.9"; "2.0" and "2.0.0" are equal.
bool piuNuova(const std::string& a, const std::string& b);

// a is newer than b by the Debian package manager's rules: the epoch before
// ":", then the upstream version, then the revision after the last "-", each
// compared in runs of non-digits ("~" before everything, letters before other
// signs) and runs of digits, as `dpkg --compare-versions` does. "1:1.0" is
// newer than "2.0"; "1.0~rc1" is older than "1.0".
bool piuNuovaDebian(const std::string& a, const std::string& b);

}  // namespace velto
