#include "motore/Formato/Conteggio.h"

namespace velto {

std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale) {
    return std::to_string(n) + " " + std::string(n == 1 ? singolare : plurale);
}

}  // namespace velto
