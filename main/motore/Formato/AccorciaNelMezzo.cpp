/*
 * Shortens by byte arithmetic, then moves both cuts outward past UTF-8 continuation bytes, so the
 * result can be shorter than the limit but not longer.
 */
#include "motore/Formato/AccorciaNelMezzo.h"

namespace velto {

namespace {

constexpr std::string_view puntini = "…";

bool continuazione(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string accorciaNelMezzo(std::string_view testo, std::size_t massimoByte) {
    if (testo.size() <= massimoByte) return std::string(testo);
    if (massimoByte < puntini.size()) return {};
    const std::size_t resta = massimoByte - puntini.size();
    // A limit of 20 leaves 17 beside the 3-byte "…": 11 for the head, 6 for the tail.
    std::size_t fineTesta = resta * 2 / 3;
    while (fineTesta > 0 && continuazione(testo[fineTesta])) --fineTesta;
    std::size_t inizioCoda = testo.size() - (resta - fineTesta);
    while (inizioCoda < testo.size() && continuazione(testo[inizioCoda])) ++inizioCoda;
    std::string r(testo.substr(0, fineTesta));
    r += puntini;
    r += testo.substr(inizioCoda);
    return r;
}

}  // namespace velto
