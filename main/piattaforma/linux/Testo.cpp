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

std::string codiceVisibile(char32_t c) {
    static constexpr char cifre[] = "0123456789ABCDEF";
    std::string esadecimale;
    for (; c > 0 || esadecimale.size() < 4; c >>= 4) esadecimale.insert(esadecimale.begin(), cifre[c & 0xF]);
    return "\\u{" + esadecimale + "}";
}

char32_t codice(std::string_view s, std::size_t i, std::size_t lunghezza) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (lunghezza == 1) return b(0);
    char32_t c = b(0) & (0xFF >> (lunghezza + 1));
    for (std::size_t k = 1; k < lunghezza; ++k) c = c << 6 | (b(k) & 0x3F);
    return c;
}

bool vaACapo(char32_t c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Characters that draw nothing, or turn the order of what follows, and belong
// to no script: they could make one name read as another. The format characters
// that scripts need between their letters (Arabic number signs, the Mongolian
// vowel separator, the hieroglyphs' joiners) are letters' business and stay.
bool invisibile(char32_t c) {
    return c == 0xAD || c == 0x61C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// The one way a text from outside is shown, in the window, the panel, the
// notifications and the log alike (see Testo.h).
std::string visibile(std::string_view testo, bool aCapoRestano, bool senzaEquivoci = false) {
    constexpr std::string_view aCapo = "\xE2\x8F\x8E";   // ⏎
    std::string fuori;
    fuori.reserve(testo.size());
    // In a name a backslash is held back until what follows it is written: it
    // is doubled only where it would read as the start of an escape.
    bool barra = false;
    const auto scrivi = [&](std::string_view pezzo) {
        if (barra) fuori.append(pezzo.front() == '\\' || pezzo.front() == 'x' || pezzo.front() == 'u' ? "\\\\" : "\\");
        barra = false;
        fuori.append(pezzo);
    };
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t cattivi;
        const std::size_t lunghezza = sequenzaValida(testo, i, cattivi);
        if (lunghezza == 0) {
            for (std::size_t k = 0; k < cattivi; ++k) scrivi(byteVisibile(testo[i + k]));
            i += cattivi;
            continue;
        }
        const char32_t c = codice(testo, i, lunghezza);
        if (senzaEquivoci && c == '\\') {
            if (barra) fuori.append("\\\\");
            barra = true;
        }
        // In a name only LF is "⏎": the other breaks keep their codes, so two names never show alike.
        else if (senzaEquivoci && (c == U'\u23CE' || (vaACapo(c) && c != '\n')))
            scrivi(c < 0x20 ? byteVisibile(static_cast<char>(c)) : codiceVisibile(c));
        else if (c == '\n' && aCapoRestano) scrivi("\n");
        else if (vaACapo(c)) scrivi(aCapo);
        else if (c < 0x20 || c == 0x7F) scrivi(byteVisibile(static_cast<char>(c)));
        else if ((c >= 0x80 && c <= 0x9F) || invisibile(c)) scrivi(codiceVisibile(c));
        else scrivi(testo.substr(i, lunghezza));
        i += lunghezza;
    }
    if (barra) fuori.push_back('\\');
    return fuori;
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

std::string conByteVisibili(std::string_view testo) { return visibile(testo, true); }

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

std::string senzaACapo(std::string_view testo) { return visibile(testo, false); }

std::string nomeSenzaEquivoci(std::string_view nome) { return visibile(nome, false, true); }

}  // namespace velto
