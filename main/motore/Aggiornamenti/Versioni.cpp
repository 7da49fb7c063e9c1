#include "motore/Aggiornamenti/Versioni.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

namespace velto {

std::vector<std::uint64_t> numeriVersione(const std::string& versione) {
    std::vector<std::uint64_t> numeri;
    std::string pezzo;
    const auto chiudi = [&] {
        // Only ASCII digits make a number; digits of another script, fractions and the like are dropped.
        std::uint64_t n = 0;
        const auto [fine, errore] = std::from_chars(pezzo.data(), pezzo.data() + pezzo.size(), n);
        if (!pezzo.empty() && errore == std::errc() && fine == pezzo.data() + pezzo.size()) numeri.push_back(n);
        pezzo.clear();
    };
    const auto* byte = reinterpret_cast<const std::uint8_t*>(versione.data());
    const auto lunghezza = static_cast<std::int32_t>(versione.size());
    std::int32_t i = 0;
    while (i < lunghezza) {
        const std::int32_t inizio = i;
        UChar32 c = 0;
        U8_NEXT(byte, i, lunghezza, c);
        if (c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            pezzo.append(versione, static_cast<std::size_t>(inizio), static_cast<std::size_t>(i - inizio));
        else
            chiudi();
    }
    chiudi();
    return numeri;
}

bool piuNuova(const std::string& a, const std::string& b) {
    const auto x = numeriVersione(a), y = numeriVersione(b);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::uint64_t p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p > q;
    }
    return false;
}

}  // namespace velto
