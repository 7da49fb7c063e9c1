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

}  // namespace velto
