/*
 * Small text and arithmetic helpers, together with thin wrappers that pass disk space, file
 * reading and settings on to the platform layer. The wrappers turn a missing answer into an absent
 * value or a default.
 */
#include "motore/Sistema/Utilita.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "motore/Formato/FormatoNumero.h"
#include "motore/Sistema/LimitiSistema.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Volume.h"

namespace velto {
namespace {

// Values from here up would round to "10,0" with one decimal, so they switch to whole numbers:
// 9.94 gives "9,9%", 9.95 gives "10%".
constexpr double sogliaPercentualeIntera = 9.95;

}  // namespace

std::string conMaiuscola(std::string testo) {
    // The cast matters because toupper is undefined for negative char values, which UTF-8 bytes
    // can be.
    if (!testo.empty()) testo[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(testo[0])));
    return testo;
}

std::string soloLettereECifre(std::string_view testo) {
    std::string fuori;
    for (unsigned char c : testo) {
        // Every byte of a multi-byte UTF-8 scalar is 0x80 or above, so accented
        // letters and other scripts fall out whole.
        const bool lettera = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool cifra = c >= '0' && c <= '9';
        if (lettera || cifra) fuori.push_back(static_cast<char>(c));
    }
    return fuori;
}

std::optional<SpazioDisco> spazioDiscoAvvio() {
    const auto v = spazioVolume(luoghi().casa);
    if (!v) return std::nullopt;
    return SpazioDisco{v->disponibile, v->totale};
}

std::vector<std::string> partiNonVuote(std::string_view testo, char separatore) {
    std::vector<std::string> parti;
    std::size_t i = 0;
    while (i < testo.size()) {
        // Without another separator, find returns npos and min brings it back to the end of the
        // text, so the last piece is kept: "a,,b" gives "a" and "b".
        const std::size_t fine = std::min(testo.find(separatore, i), testo.size());
        if (fine > i) parti.emplace_back(testo.substr(i, fine - i));
        i = fine + 1;
    }
    return parti;
}

// A FIFO or a link planted in place of the file neither blocks nor misleads the reader.
std::optional<std::string> leggiTutto(const std::filesystem::path& file) {
    return leggiFileRegolare(file.string(), limiti::limiteFileProprioByte);
}

std::string testoPercentuale(double percento) {
    if (!std::isfinite(percento)) return "–%";
    if (percento >= sogliaPercentualeIntera) {
        // The largest finite double has 309 digits before the point, so the buffer holds any value
        // that reaches this line.
        char cifre[400];
        std::snprintf(cifre, sizeof cifre, "%.0f", std::round(percento));
        return std::string(cifre) + "%";
    }
    return testoNumero(percento, 1, true) + "%";
}

bool impostazioneAttiva(const std::string& chiave) {
    return Impostazioni::condivise().booleano(chiave).value_or(true);
}

std::int64_t sommaSatura(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // Addition overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return r;
}

std::uint64_t sommaSatura(std::uint64_t a, std::uint64_t b) {
    // Compares before adding, because max - b cannot wrap while a + b can.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace velto
