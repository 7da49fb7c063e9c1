#include "piattaforma/Testo.h"

namespace velto {
namespace {

// Length of the valid sequence starting at i, or 0 with `cattivi` set to the
// number of bytes that form one maximal ill-formed subpart.
std::size_t sequenzaValida(std::string_view s, std::size_t i, std::size_t& cattivi) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    cattivi = 1;
    if (c < 0x80) return 1;
    std::size_t lunghezza;
    unsigned char minimo = 0x80, massimo = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) lunghezza = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        lunghezza = 3;
        if (c == 0xE0) minimo = 0xA0;
        if (c == 0xED) massimo = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        lunghezza = 4;
        if (c == 0xF0) minimo = 0x90;
        if (c == 0xF4) massimo = 0x8F;
    } else return 0;
    for (std::size_t k = 1; k < lunghezza; ++k) {
        if (i + k >= s.size()) { cattivi = k; return 0; }
        const unsigned char d = b(i + k);
        const unsigned char lo = (k == 1) ? minimo : 0x80;
        const unsigned char hi = (k == 1) ? massimo : 0xBF;
        if (d < lo || d > hi) { cattivi = k; return 0; }
    }
    return lunghezza;
}

}  // namespace

bool eUtf8Valido(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t cattivi;
        const std::size_t n = sequenzaValida(s, i, cattivi);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string riparaUtf8(std::string_view s) {
    std::string fuori;
    fuori.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t cattivi;
        const std::size_t n = sequenzaValida(s, i, cattivi);
        if (n > 0) {
            fuori.append(s.substr(i, n));
            i += n;
        } else {
            fuori.append("\xEF\xBF\xBD");
            i += cattivi;
        }
    }
    return fuori;
}

std::string senzaACapo(std::string_view testo) {
    std::string fuori;
    fuori.reserve(testo.size());
    for (char c : testo) {
        if (c == '\n' || c == '\r') fuori.append("\xE2\x8F\x8E");
        else fuori.push_back(c);
    }
    return fuori;
}

}  // namespace velto
