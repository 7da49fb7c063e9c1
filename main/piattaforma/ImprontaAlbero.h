#pragma once
// The digest of a whole tree: what a folder holds, told apart from any other
// folder by a SHA-256 over every entry in name order (its kind, name and
// permission bits; a file's size and bytes; a link's target, never followed).
// Velto reads it of a folder it asks root to move, and root of the folder it
// holds once moved: a folder swapped in between does not read the same.
#include <cstddef>
#include <optional>
#include <string>

namespace velto {

struct LimitiImprontaAlbero {
    static constexpr std::size_t vociMassime = 200000;
    static constexpr int profonditaMassima = 64;
};

// Of the open folder `cartella` (a descriptor, read relative to it); nothing
// when any part cannot be read, or the tree passes the limits.
std::optional<std::string> improntaDellAlbero(int cartella);
// Of the folder at `percorso`, opened without following a link.
std::optional<std::string> improntaDellaCartella(const std::string& percorso);

}  // namespace velto
