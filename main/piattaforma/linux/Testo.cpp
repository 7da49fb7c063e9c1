#include "piattaforma/Testo.h"

#include <optional>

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

std::string byteVisibile(char b) {
    static constexpr char cifre[] = "0123456789ABCDEF";
    const auto c = static_cast<unsigned char>(b);
    return std::string("\\x") + cifre[c >> 4] + cifre[c & 0xF];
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

std::string conByteVisibili(std::string_view testo) {
    std::string fuori;
    fuori.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t cattivi;
        const std::size_t n = sequenzaValida(testo, i, cattivi);
        if (n > 0) {
            fuori.append(testo.substr(i, n));
            i += n;
            continue;
        }
        for (std::size_t k = 0; k < cattivi; ++k) fuori.append(byteVisibile(testo[i + k]));
        i += cattivi;
    }
    return fuori;
}

std::string inEsadecimale(std::string_view byte) {
    static constexpr char cifre[] = "0123456789abcdef";
    std::string fuori;
    fuori.reserve(byte.size() * 2);
    for (const char b : byte) {
        fuori.push_back(cifre[static_cast<unsigned char>(b) >> 4]);
        fuori.push_back(cifre[static_cast<unsigned char>(b) & 0xF]);
    }
    return fuori;
}

std::optional<std::string> daEsadecimale(std::string_view testo) {
    const auto cifra = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (testo.size() % 2 != 0) return std::nullopt;
    std::string fuori;
    fuori.reserve(testo.size() / 2);
    for (std::size_t i = 0; i < testo.size(); i += 2) {
        const int alta = cifra(testo[i]), bassa = cifra(testo[i + 1]);
        if (alta < 0 || bassa < 0) return std::nullopt;
        fuori.push_back(static_cast<char>(alta << 4 | bassa));
    }
    return fuori;
}

std::string senzaACapo(std::string_view testo) {
    constexpr const char* aCapo = "\xE2\x8F\x8E";   // ⏎
    std::string fuori;
    fuori.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        const auto dopo = [&](std::size_t k) { return i + k < testo.size() ? static_cast<unsigned char>(testo[i + k]) : 0; };
        std::size_t cattivi = 0;
        const std::size_t lunghezza = c >= 0x80 ? sequenzaValida(testo, i, cattivi) : 1;
        if (lunghezza == 0) {
            // Bytes that are not UTF-8 (a name from a foreign disk) shown as "\xNN", never raw.
            for (std::size_t k = 0; k < cattivi; ++k) fuori.append(byteVisibile(testo[i + k]));
            i += cattivi - 1;
        } else if (c == '\n' || c == '\r' || c == '\v' || c == '\f' || (c >= 0x1C && c <= 0x1E)) {
            fuori.append(aCapo);
        } else if (c == 0xC2 && dopo(1) == 0x85) {   // NEL
            fuori.append(aCapo);
            ++i;
        } else if (c == 0xE2 && dopo(1) == 0x80 && (dopo(2) == 0xA8 || dopo(2) == 0xA9)) {   // U+2028, U+2029
            fuori.append(aCapo);
            i += 2;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            // The control pictures block shows each C0 character (and DEL) as a visible sign.
            const unsigned segno = c == 0x7F ? 0x2421 : 0x2400 + c;
            fuori.push_back(static_cast<char>(0xE0 | (segno >> 12)));
            fuori.push_back(static_cast<char>(0x80 | ((segno >> 6) & 0x3F)));
            fuori.push_back(static_cast<char>(0x80 | (segno & 0x3F)));
        } else if (c == 0xC2 && dopo(1) >= 0x80 && dopo(1) <= 0x9F) {   // the other C1 controls
            static constexpr char cifre[] = "0123456789ABCDEF";
            fuori.append("<U+00");
            fuori.push_back(cifre[dopo(1) >> 4]);
            fuori.push_back(cifre[dopo(1) & 0xF]);
            fuori.push_back('>');
            ++i;
        } else {
            fuori.append(testo.substr(i, lunghezza));
            i += lunghezza - 1;
        }
    }
    return fuori;
}

}  // namespace velto
