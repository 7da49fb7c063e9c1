/*
 * Reads the relaunch arguments in two layers. separaSegno splits off the sign and insists on
 * digits, grandezza builds the value under a limit, and the two public number readers apply the
 * range of their type. leggiConsegna and processoDaIgnorare both start from the first relaunch
 * option, but only the former also demands an event number.
 */
#include "motore/Avvio/Consegna.h"

#include <algorithm>
#include <limits>

namespace velto {
namespace {

struct Segno {
    bool negativo = false;
    std::string_view cifre;
};

std::optional<Segno> separaSegno(std::string_view testo) {
    Segno s;
    if (!testo.empty() && (testo.front() == '+' || testo.front() == '-')) {
        s.negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    // Tested after the sign is removed, so a lone "+" or "-" is refused too.
    if (testo.empty() || !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    s.cifre = testo;
    return s;
}

// The magnitude of the digits, or nothing when it passes `massimo`.
std::optional<std::uint64_t> grandezza(std::string_view cifre, std::uint64_t massimo) {
    std::uint64_t v = 0;
    for (char c : cifre) {
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so v never wraps. With a limit of 2147483647 and v at
        // 214748364, a 7 is accepted, while an 8 lowers the quotient to 214748363 and is refused.
        if (v > (massimo - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

std::vector<std::string>::const_iterator primoDopoRiavvio(const std::vector<std::string>& argomenti) {
    return std::find(argomenti.begin(), argomenti.end(), opzioneDopoRiavvio);
}

}  // namespace

std::optional<std::int32_t> leggiNumeroProcesso(std::string_view testo) {
    const auto s = separaSegno(testo);
    if (!s) return std::nullopt;
    constexpr auto massimoPositivo = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    // The negative side reaches one further, so that -2147483648 can be read.
    const auto g = grandezza(s->cifre, s->negativo ? massimoPositivo + 1 : massimoPositivo);
    if (!g) return std::nullopt;
    // Widened to 64 bits before the negation, because 2147483648 does not fit in 32 signed bits.
    if (s->negativo) return static_cast<std::int32_t>(-static_cast<std::int64_t>(*g));
    return static_cast<std::int32_t>(*g);
}

std::optional<std::uint64_t> leggiNumeroEvento(std::string_view testo) {
    const auto s = separaSegno(testo);
    if (!s) return std::nullopt;
    const auto g = grandezza(s->cifre, std::numeric_limits<std::uint64_t>::max());
    if (!g || (s->negativo && *g != 0)) return std::nullopt;
    return g;
}

std::optional<Consegna> leggiConsegna(const std::vector<std::string>& argomenti) {
    const auto it = primoDopoRiavvio(argomenti);
    // The distance counts the option itself, hence three for two following arguments.
    if (it == argomenti.end() || std::distance(it, argomenti.end()) < 3) return std::nullopt;
    const auto pid = leggiNumeroProcesso(*(it + 1));
    if (!pid) return std::nullopt;
    const auto evento = leggiNumeroEvento(*(it + 2));
    if (!evento) return std::nullopt;
    return Consegna{*pid, *evento};
}

std::optional<std::int32_t> processoDaIgnorare(const std::vector<std::string>& argomenti) {
    const auto it = primoDopoRiavvio(argomenti);
    if (it == argomenti.end() || it + 1 == argomenti.end()) return std::nullopt;
    return leggiNumeroProcesso(*(it + 1));
}

}  // namespace velto
