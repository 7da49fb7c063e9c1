/*
 * Joins names in one pass, choosing each separator by whether the name after it is the last.
 */
#include "motore/Formato/ElencaConE.h"

namespace velto {

std::string elencaConE(const std::vector<std::string>& nomi) {
    if (nomi.empty()) return {};
    std::string t = nomi.front();
    for (std::size_t i = 1; i < nomi.size(); ++i) t += (i + 1 == nomi.size() ? " e " : ", ") + nomi[i];
    return t;
}

}  // namespace velto
