/*
 * Turns a byte count into short Italian text. Zero and sizes under 1000 bytes return early; larger
 * ones climb from kB by thousands until the rounded value fits, and the sign is put back last.
 */
#include "motore/Analisi/TestoByte.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace velto {

std::string testoByteFile(std::int64_t byte) {
    if (byte == 0) return "Zero kB";
    const bool negativo = byte < 0;
    // Converted to double before the sign is dropped, because the lowest 64-bit value has no
    // positive counterpart.
    const double assoluto = std::fabs(static_cast<double>(byte));
    const std::string segno = negativo ? "-" : "";
    if (assoluto < 1000) return segno + std::to_string(static_cast<long long>(assoluto)) + " byte";

    // kB without decimals, MB with one, GB and above with two: the file
    // browser's own rounding, trailing zeros dropped.
    struct Unita { const char* nome; int decimali; };
    static constexpr std::array<Unita, 5> unita{{{"kB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};
    double valore = assoluto / 1000;
    std::size_t i = 0;
    for (;;) {
        const double scala = std::pow(10.0, unita[i].decimali);
        const double arrotondato = std::round(valore * scala) / scala;
        // The test uses the rounded value, so 999600 bytes do not read "1000 kB": 999.6 rounds to
        // 1000, moves up as 0.9996 MB and ends as "1 MB". PB is the last unit and takes whatever
        // is left.
        if (arrotondato < 1000 || i + 1 == unita.size()) {
            valore = arrotondato;
            break;
        }
        valore /= 1000;
        ++i;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", unita[i].decimali, valore);
    std::string testo = buffer;
    // Only text with a decimal point is trimmed, or "120" would become "12".
    if (testo.find('.') != std::string::npos) {
        while (testo.back() == '0') testo.pop_back();
        if (testo.back() == '.') testo.pop_back();
    }
    for (char& c : testo)
        if (c == '.') c = ',';
    return segno + testo + " " + unita[i].nome;
}

}  // namespace velto
