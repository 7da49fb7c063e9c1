/*
 * Walks both strings in step, digit runs by value and other characters by byte, until the first
 * difference.
 */
#include "motore/Formato/ConfrontaNumerico.h"

namespace velto {

int confrontaNumerico(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (cifra(a[i]) && cifra(b[j])) {
            std::size_t fi = i, fj = j;
            while (fi < a.size() && cifra(a[fi])) ++fi;
            while (fj < b.size() && cifra(b[fj])) ++fj;
            // Leading zeros do not change a value; then the longer run is larger.
            std::string_view x = a.substr(i, fi - i), y = b.substr(j, fj - j);
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            // "9" against "10" is settled by length, with no conversion to an integer that a long
            // run could overflow.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            i = fi;
            j = fj;
        } else {
            // Unsigned, so bytes above 0x7f sort after ASCII whatever the sign of char.
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // A prefix sorts first: "2.1" before "2.1.0".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace velto
