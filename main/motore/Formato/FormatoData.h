#pragma once
// Dates and times in the user's locale, in the two styles the program shows.
#include <string>

#include "motore/Formato/Lingua.h"
#include "piattaforma/Orologio.h"

namespace velto {

// Numeric date and short time: "16/12/2026, 04:17", "5/1/2027, 09:03" in it_IT.
std::string dataNumerica(Orologio::Istante t, const Lingua& l);
std::string dataNumerica(Orologio::Istante t);

// Fields only, order and separators from the locale: year, two-digit month,
// day, hour (no AM/PM marker) and minute: "05/01/2027, 09:03" in it_IT.
std::string dataACampi(Orologio::Istante t, const Lingua& l);
std::string dataACampi(Orologio::Istante t);

// Day number, full month name and year: "16 dicembre 2026" in it_IT.
std::string dataEstesa(Orologio::Istante t, const Lingua& l);
std::string dataEstesa(Orologio::Istante t);
// Day (default digits) and two-digit month: "16/12" in it_IT.
std::string giornoEMese(Orologio::Istante t, const Lingua& l);
std::string giornoEMese(Orologio::Istante t);
// Day number and full month name, no year: "16 dicembre" in it_IT.
std::string giornoEMeseEsteso(Orologio::Istante t, const Lingua& l);
std::string giornoEMeseEsteso(Orologio::Istante t);

// The abbreviated date without time: "16 dic 2026" in it_IT.
std::string dataAbbreviata(Orologio::Istante t, const Lingua& l);
std::string dataAbbreviata(Orologio::Istante t);

// The abbreviated date with the short time: "16 dic 2026, 04:17" in it_IT.
std::string dataAbbreviataEOra(Orologio::Istante t, const Lingua& l);
std::string dataAbbreviataEOra(Orologio::Istante t);
// The short time alone: "04:17" in it_IT.
std::string oraBreve(Orologio::Istante t, const Lingua& l);
std::string oraBreve(Orologio::Istante t);

}  // namespace velto
