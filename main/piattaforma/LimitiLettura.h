#pragma once
// The limits shared by every reader of outside input (plists, XML feeds, JSON
// documents, archives inside archives). A hostile file that passes one of them
// gets its reader's "cannot read" answer, found in time linear in its size and
// before any recursion, copy or library call could go that deep.
#include <cstddef>

namespace velto {

// Containers opened inside one another: plist arrays and dictionaries, XML
// elements, JSON arrays and objects. Real documents stay under a few dozen;
// the libraries underneath (libplist's readers and writers recurse) overflow
// the stack somewhere past 100,000.
inline constexpr std::size_t annidamentoMassimo = 512;

// Values of one property list once every reference is followed: a binary
// plist names shared objects by number, so a few kilobytes can reach
// billions of paths.
inline constexpr std::size_t nodiMassimiPlist = 2'000'000;

}  // namespace velto
