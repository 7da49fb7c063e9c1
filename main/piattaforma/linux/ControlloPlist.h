#pragma once
// A look at a property list's bytes before libplist reads them. libplist 2.2
// recurses as deep as the document nests (its readers, writers and free all
// overflow the stack past about 100,000 levels), asserts when a key holds a
// NUL byte, and has no reader that gives a key's length; it also copies a
// shared object once for every reference to it. So a document that nests
// deeper than annidamentoMassimo, expands past nodiMassimiPlist values or
// byteEspansiMassimiPlist bytes, or holds a NUL inside any text is refused
// here, in a pass that stops as soon as a limit is passed and that counts
// shared objects without following each reference: its work is bounded by the
// file and the limits, never by what the list would expand to.
#include <optional>
#include <string_view>

#include "piattaforma/PlistIllegibile.h"

namespace velto {

// Why the bytes must not reach libplist; nothing when they may.
std::optional<PlistIllegibile> rifiutoPlist(std::string_view byte);
// The same within other limits; what the list holds goes in `misura` when it may be read.
std::optional<PlistIllegibile> rifiutoPlist(std::string_view byte, const MisuraPlist& limiti, MisuraPlist* misura);

}  // namespace velto
