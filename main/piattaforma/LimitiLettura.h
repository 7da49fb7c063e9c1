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

// The bytes of one property list file: what is read into memory before any
// look at them.
inline constexpr std::size_t byteMassimiFilePlist = 16u << 20;

// The limits below are counted before libplist builds anything, so they are
// set by what real lists need: an Info.plist, a launch item or Velto's own
// settings holds a few hundred values and a few kilobytes once read. A list
// past them is read by no reader of Velto's.

// Values of one property list once every reference is followed: a binary
// plist names shared objects by number, so 18 KB naming one text through
// 1,000 lists of 1,000 references already reach a million values.
inline constexpr std::size_t nodiMassimiPlist = 50'000;

// Bytes of text and data of one property list, counted the same way: a shared
// string is copied once per path that reaches it (by libplist, then again into
// the settings values). XML shares nothing: there the text between the tags
// is counted.
inline constexpr std::size_t byteEspansiMassimiPlist = 4u << 20;

// Values and bytes of every property list one pass reads, summed: a page that
// reads all the launch items. A hundred items each just under the limits above
// would hold the pass for minutes and the window at hundreds of megabytes; a
// real machine's items, a few hundred values each, stay far below.
inline constexpr std::size_t nodiMassimiPassata = 4 * nodiMassimiPlist;
inline constexpr std::size_t byteEspansiMassimiPassata = 4 * byteEspansiMassimiPlist;

}  // namespace velto
