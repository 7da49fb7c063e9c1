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

// Bytes of text and data of one property list, counted the same way: a shared
// string is copied once per path that reaches it (by libplist, then again into
// the settings values), so 1,000 references to 1,000 references to one 4 KB
// string would become 4 GB. Real lists hold a few kilobytes; a 16 MB file that
// shares nothing stays far below.
inline constexpr std::size_t byteEspansiMassimiPlist = 64u << 20;

}  // namespace velto
