/*
 * Puts counts into Italian phrases; both conteggio forms leave the choice of noun to
 * secondoNumero.
 */
#include "motore/Formato/Conteggio.h"

namespace velto {

std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale) {
    return std::to_string(n) + " " + secondoNumero(n, singolare, plurale);
}

std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale, std::string_view nessuno) {
    return n == 0 ? std::string(nessuno) : conteggio(n, singolare, plurale);
}

// One is said without a digit; zero would read "e altri 0".
std::string eAltri(std::int64_t n) { return n == 1 ? "e un altro" : "e altri " + std::to_string(n); }

std::string eAltre(std::int64_t n) { return n == 1 ? "e un'altra" : "e altre " + std::to_string(n); }

std::string secondoNumero(std::int64_t n, std::string_view singolare, std::string_view plurale) {
    // Only exactly 1 is singular: 0 and 21 take the plural.
    return std::string(n == 1 ? singolare : plurale);
}

}  // namespace velto
