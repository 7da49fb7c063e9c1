#pragma once
// A number with its noun in agreement: "1 protezione", "4 protezioni", "0 file",
// and the words of the sentence that agree with it ("lo"/"li", "partirà"/"partiranno").
#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale);
// The same, reading `nessuno` at zero: conteggio(0, "chat", "chat", "nessuna chat").
std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale, std::string_view nessuno);
// How many more after those named: "e un altro", "e altri 3" ("e un'altra", "e altre 3").
std::string eAltri(std::int64_t n);
std::string eAltre(std::int64_t n);
// The form of a word that agrees with a count of `n`: the singular for one, the plural otherwise.
std::string secondoNumero(std::int64_t n, std::string_view singolare, std::string_view plurale);

}  // namespace velto
