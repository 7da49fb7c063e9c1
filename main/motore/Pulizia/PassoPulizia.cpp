/*
 * Splits a prepared run by whether `salto` holds a reason, and looks for the password need only in
 * the part still to do; the two filters are complementary, so a step lands in exactly one of their
 * results.
 */
#include "motore/Pulizia/PassoPulizia.h"

#include <algorithm>
#include <iterator>

namespace velto {

std::vector<PassoPulizia> scartaPassiSaltati(const std::vector<PassoPulizia>& passi) {
    std::vector<PassoPulizia> fuori;
    std::copy_if(passi.begin(), passi.end(), std::back_inserter(fuori), [](const auto& p) { return !p.salto; });
    return fuori;
}

std::vector<PassoPulizia> soloPassiSaltati(const std::vector<PassoPulizia>& passi) {
    std::vector<PassoPulizia> fuori;
    std::copy_if(passi.begin(), passi.end(), std::back_inserter(fuori), [](const auto& p) { return p.salto.has_value(); });
    return fuori;
}

bool servePassword(const std::vector<PassoPulizia>& passi) {
    return std::any_of(passi.begin(), passi.end(), [](const auto& p) { return !p.salto && p.voce.password; });
}

}  // namespace velto
