/*
 * Writes a frame as whole numbers and reads it back, both in the classic locale, so that the
 * user's decimal and grouping marks never enter the stored text.
 */
#include "motore/Finestra/CorniceRicordata.h"

#include <cmath>
#include <sstream>

namespace velto {

std::string scriviCornice(const Rettangolo& r) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.larghezza) << ' '
      << std::lround(r.altezza);
    return s.str();
}

std::optional<Rettangolo> leggiCornice(std::string_view testo) {
    std::istringstream s{std::string(testo)};
    s.imbue(std::locale::classic());
    Rettangolo r;
    if (!(s >> r.x >> r.y >> r.larghezza >> r.altezza)) return std::nullopt;
    // Anything but white space after the fourth number rejects the text, as in "0 0 1200 820 x".
    std::string resto;
    if (s >> resto) return std::nullopt;
    for (double v : {r.x, r.y, r.larghezza, r.altezza})
        if (!std::isfinite(v) || std::abs(v) > 1e6) return std::nullopt;
    if (r.larghezza <= 0 || r.altezza <= 0) return std::nullopt;
    return r;
}

}  // namespace velto
