#pragma once
// The paths that cleaning must never touch or move: the key folders of the
// user and of the system, libraries of photos, music and virtual machines,
// wallets and keychains, the quarantine, and the trees of the operating system.
#include <string>
#include <vector>

namespace velto {

// True when the path, as written or as it resolves on the disk, is protected.
bool percorsoIntoccabile(const std::string& percorso);
// `percorsoIntoccabile` of each path, in the same order (1: protected).
std::vector<char> percorsiIntoccabili(const std::vector<std::string>& percorsi);

// The path as the system standardizes it: "~" expanded, "." and ".." and
// doubled or trailing "/" removed (lexically, no link followed).
std::string percorsoStandard(const std::string& percorso);

}  // namespace velto
