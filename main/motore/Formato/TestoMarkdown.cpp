#include "motore/Formato/TestoMarkdown.h"

namespace velto {
namespace {

bool punteggiatura(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && ((b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
                        (b >= 0x7B && b <= 0x7E));
}

// A character of a word: anything but ASCII blanks and punctuation (a letter
// of any script counts, as Markdown's flanking rules count it).
bool diParola(std::string_view t, std::size_t i) {
    if (i >= t.size()) return false;
    const char c = t[i];
    return !(c == ' ' || c == '\t' || punteggiatura(c));
}

bool daProteggere(std::string_view t, std::size_t i) {
    const char c = t[i];
    switch (c) {
        case '\\': return i + 1 < t.size() && punteggiatura(t[i + 1]);
        case '`':
        case '*':
        case '[':
        case ']':
        case '<':
        case '#':
        case '&':
        case '|': return true;
        case '_': return !(i > 0 && diParola(t, i - 1) && diParola(t, i + 1));
        case '~': return !(i + 1 < t.size() && t[i + 1] == '/');
        default: return false;
    }
}

// Where a line's text begins, a mark of its own would open a block: a list
// item ("-", "+", "1." or "1)"), a quote (">"), a rule or an underline ("=").
std::size_t segnoDiBlocco(std::string_view t) {
    if (t.empty()) return std::string_view::npos;
    if (t[0] == '-' || t[0] == '+' || t[0] == '>' || t[0] == '=') return 0;
    std::size_t cifre = 0;
    while (cifre < t.size() && cifre < 10 && t[cifre] >= '0' && t[cifre] <= '9') ++cifre;
    if (cifre > 0 && cifre < t.size() && (t[cifre] == '.' || t[cifre] == ')')) return cifre;
    return std::string_view::npos;
}

}  // namespace

std::string perMarkdown(std::string_view testo) {
    std::string fuori;
    fuori.reserve(testo.size() + 8);
    const std::size_t blocco = segnoDiBlocco(testo);
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (i == blocco || daProteggere(testo, i)) fuori.push_back('\\');
        fuori.push_back(testo[i]);
    }
    return fuori;
}

std::string daMarkdown(std::string_view scritto) {
    std::string fuori;
    fuori.reserve(scritto.size());
    for (std::size_t i = 0; i < scritto.size(); ++i) {
        if (scritto[i] == '\\' && i + 1 < scritto.size() && punteggiatura(scritto[i + 1])) ++i;
        fuori.push_back(scritto[i]);
    }
    return fuori;
}

}  // namespace velto
