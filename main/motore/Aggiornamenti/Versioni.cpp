/*
 * Compares version texts in two ways. The general way pulls the whole numbers out of both texts
 * and compares them by position, ignoring words. The Debian way splits each text into epoch,
 * upstream and revision and walks the last two character by character, so letters and signs count
 * there. Both answer strictly newer, so equal versions give false.
 */
#include "motore/Aggiornamenti/Versioni.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <string_view>

namespace velto {

std::vector<std::uint64_t> numeriVersione(const std::string& versione) {
    std::vector<std::uint64_t> numeri;
    std::string pezzo;
    const auto chiudi = [&] {
        // Only ASCII digits make a number; digits of another script, fractions and the like are dropped.
        std::uint64_t n = 0;
        const auto [fine, errore] = std::from_chars(pezzo.data(), pezzo.data() + pezzo.size(), n);
        // A run is kept only if it was read to its end: "1½" is dropped whole, not read as 1. A
        // number too large for 64 bits is dropped too, and those after it move up one position.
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

namespace {

struct VersioneDebian {
    std::uint64_t epoca = 0;
    std::string_view upstream, revisione;
};

// The first ":" and the last "-" cut the text: "1:2.3-4-5" gives 1, "2.3-4" and "5". A prefix that
// is not a number is removed but leaves epoch 0. The views point into the caller's text, which
// must outlive them.
VersioneDebian parti(std::string_view v) {
    VersioneDebian d;
    if (const auto due = v.find(':'); due != std::string_view::npos) {
        std::uint64_t e = 0;
        const auto [fine, errore] = std::from_chars(v.data(), v.data() + due, e);
        if (errore == std::errc() && fine == v.data() + due) d.epoca = e;
        v.remove_prefix(due + 1);
    }
    if (const auto trattino = v.rfind('-'); trattino != std::string_view::npos) {
        d.revisione = v.substr(trattino + 1);
        v = v.substr(0, trattino);
    }
    d.upstream = v;
    return d;
}

bool cifra(char c) { return c >= '0' && c <= '9'; }
bool lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The weight of one non-digit character: "~" sorts before the end of the
// text, letters before every other sign.
int peso(char c) {
    if (c == '~') return -1;
    if (lettera(c)) return c;
    return c + 256;
}

int confronta(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        while ((i < a.size() && !cifra(a[i])) || (j < b.size() && !cifra(b[j]))) {
            // A digit or the end of the text weighs 0: "1.0~rc1" against "1.0" compares -1 with 0
            // here and is older.
            const int x = i < a.size() && !cifra(a[i]) ? peso(a[i]) : 0;
            const int y = j < b.size() && !cifra(b[j]) ? peso(b[j]) : 0;
            if (x != y) return x < y ? -1 : 1;
            if (i < a.size() && !cifra(a[i])) ++i;
            if (j < b.size() && !cifra(b[j])) ++j;
        }
        while (i < a.size() && a[i] == '0') ++i;
        while (j < b.size() && b[j] == '0') ++j;
        int primaDifferenza = 0;
        while (i < a.size() && cifra(a[i]) && j < b.size() && cifra(b[j])) {
            // The first differing digit counts only if both runs are equally long: "10" against
            // "9" gives -8 here, but the longer run wins below. No number is built, so long runs
            // cannot overflow.
            if (!primaDifferenza) primaDifferenza = a[i] - b[j];
            ++i, ++j;
        }
        if (i < a.size() && cifra(a[i])) return 1;    // longer run of digits: larger number
        if (j < b.size() && cifra(b[j])) return -1;
        if (primaDifferenza) return primaDifferenza < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool piuNuovaDebian(const std::string& a, const std::string& b) {
    const VersioneDebian x = parti(a), y = parti(b);
    if (x.epoca != y.epoca) return x.epoca > y.epoca;
    if (const int u = confronta(x.upstream, y.upstream)) return u > 0;
    // A missing revision equals "0", since leading zeros are skipped: neither of "1.0" and "1.0-0"
    // is newer.
    return confronta(x.revisione, y.revisione) > 0;
}

}  // namespace velto
