/*
 * Writes and reads a line format for results: an outcome word, an index, a byte count and optional
 * text, separated by single blanks. scriviRigaRadice builds one line, and leggiRigheRadice
 * recovers the records from a whole output, skipping lines that don't fit.
 */
#include "piattaforma/ProgrammaRadice.h"

#include <limits>
#include <optional>

#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::optional<std::int64_t> decimale(std::string_view testo) { return numeroRadice(testo, 18); }

// The next word up to a blank, taken off the front of `resto`.
std::string_view parola(std::string_view& resto) {
    const auto fine = resto.find(' ');
    const std::string_view p = resto.substr(0, fine);
    resto = fine == std::string_view::npos ? std::string_view() : resto.substr(fine + 1);
    return p;
}

}  // namespace

std::optional<std::int64_t> numeroRadice(std::string_view testo, std::size_t cifre) {
    // Eighteen digits reach at most 999999999999999999, which fits in 64 signed bits, so the sum
    // below can't overflow.
    if (testo.empty() || testo.size() > cifre || cifre > 18) return std::nullopt;
    std::int64_t n = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string scriviRigaRadice(const RigaRadice& r) {
    // A negative count is written as 0, since numeroRadice refuses a minus sign and the reader
    // would drop the line.
    std::string riga = std::string(r.fatto ? ProgrammaRadice::fatto : ProgrammaRadice::fallito) + " " +
                       std::to_string(r.indice) + " " + std::to_string(r.byte < 0 ? 0 : r.byte);
    if (!r.testo.empty()) riga += " " + senzaACapo(riparaUtf8(r.testo));
    return riga + "\n";
}

std::vector<RigaRadice> leggiRigheRadice(std::string_view uscita) {
    std::vector<RigaRadice> righe;
    while (!uscita.empty()) {
        const auto fine = uscita.find('\n');
        std::string_view resto = uscita.substr(0, fine);
        uscita = fine == std::string_view::npos ? std::string_view() : uscita.substr(fine + 1);
        const std::string_view parolaEsito = parola(resto);
        const bool fatto = parolaEsito == ProgrammaRadice::fatto;
        if (!fatto && parolaEsito != ProgrammaRadice::fallito) continue;
        // After the outcome word, "2 1024 a b" gives index 2, count 1024 and text "a b". Two
        // blanks in a row would yield an empty word, and the line would be skipped.
        const auto indice = decimale(parola(resto));
        const auto byte = decimale(parola(resto));
        if (!indice || !byte) continue;
        righe.push_back({fatto, *indice, *byte, std::string(resto)});
    }
    return righe;
}

}  // namespace velto
