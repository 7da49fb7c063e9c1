/*
 * Chooses the dash as soon as the reason holds either parenthesis, even unpaired.
 */
#include "motore/Formato/TraParentesi.h"

namespace velto {

std::string aggiuntaTraParentesi(std::string_view perche) {
    if (perche.find_first_of("()") != std::string_view::npos) return " — " + std::string(perche);
    return " (" + std::string(perche) + ")";
}

}  // namespace velto
