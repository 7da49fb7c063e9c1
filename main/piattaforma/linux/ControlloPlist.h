#pragma once
// A look at a property list's bytes before libplist reads them. libplist 2.2
// recurses as deep as the document nests (its readers, writers and free all
// overflow the stack past about 100,000 levels), asserts when a key holds a
// NUL byte, and has no reader that gives a key's length. So a document that
// nests deeper than annidamentoMassimo, expands past nodiMassimiPlist values,
// or holds a NUL inside any text is refused here, in one linear pass.
#include <string_view>

namespace velto {

bool plistDaLeggere(std::string_view byte);

}  // namespace velto
