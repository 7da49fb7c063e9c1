#pragma once
// Numbers written the way the user's locale writes them (decimal comma in
// Italian), through ICU.
#include <string>

namespace velto {

// `valore` with at most `cifreDecimali` fraction digits (exactly that many when
// `fisse`), rounded half to even, with the locale's grouping.
std::string testoNumero(double valore, int cifreDecimali, bool fisse, const std::string& locale);
// The same in the process's locale (lingua()).
std::string testoNumero(double valore, int cifreDecimali, bool fisse);

}  // namespace velto
