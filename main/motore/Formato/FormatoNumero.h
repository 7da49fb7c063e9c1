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

// `valore` with exactly `cifreDecimali` fraction digits and an Italian decimal
// comma, no grouping, whatever the process's C locale (Qt changes it).
std::string cifreConVirgola(double valore, int cifreDecimali);

}  // namespace velto
