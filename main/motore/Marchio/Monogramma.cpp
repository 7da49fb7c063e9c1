/*
 * Parses small path texts into drawing commands and places two of them side by side as one
 * outline. A character loop gathers digits into a pending text, turns it into a number at a
 * separator, minus sign or command letter, and runs a command when the next letter or the end of
 * the text arrives. The outline is built on first use and then shared by reference.
 */
#include "motore/Marchio/Monogramma.h"

#include <charconv>
#include <string>

namespace velto {

namespace {

struct VoceMonogramma {
    double x, y;
    std::string_view testo;
};

// A round "C" and a "v" beside it; ours, in units of the outline.
constexpr VoceMonogramma vociMonogramma[] = {
    {0, 25, "M13 0C5.5 0 0 5.5 0 12.5C0 19.5 5.5 25 13 25L16.5 25L16.5 20.2L13 20.2C8.4 20.2 4.8 16.9 4.8 12.5"
            "C4.8 8.1 8.4 4.8 13 4.8L16.5 4.8L16.5 0Z"},
    {19, 25, "M0 25L5.2 25L11 7.4L16.8 25L22 25L13.6 0L8.4 0Z"},
};

void applica(char comando, std::vector<double>& numeri, std::vector<ComandoTracciato>& fuori) {
    using T = ComandoTracciato::Tipo;
    // Numbers beyond those a command needs are discarded, so "L1 2 3 4" draws one line to 1,2.
    const auto n = numeri.size();
    if (comando == 'M' && n >= 2) fuori.push_back({T::muovi, {numeri[0], numeri[1]}});
    else if (comando == 'L' && n >= 2) fuori.push_back({T::linea, {numeri[0], numeri[1]}});
    else if (comando == 'C' && n >= 6) fuori.push_back({T::curva, {numeri.begin(), numeri.begin() + 6}});
    else if (comando == 'Z') fuori.push_back({T::chiudi, {}});
    numeri.clear();
}

void chiudiNumero(std::string& letto, std::vector<double>& numeri) {
    double v = 0;
    const char* fine = letto.data() + letto.size();
    const auto [ptr, errore] = std::from_chars(letto.data(), fine, v);
    // The whole text must be consumed: "1e-5" is split at the minus, so "1e" is dropped and -5 is
    // kept.
    if (!letto.empty() && errore == std::errc() && ptr == fine) numeri.push_back(v);
    letto.clear();
}

}  // namespace

std::vector<ComandoTracciato> leggiTracciato(std::string_view testo) {
    std::vector<ComandoTracciato> fuori;
    std::vector<double> numeri;
    std::string letto;
    // The first letter runs this initial M with no numbers, which draws nothing.
    char comando = 'M';
    for (char c : testo) {
        if (c == 'M' || c == 'L' || c == 'C' || c == 'Z') {
            chiudiNumero(letto, numeri);
            applica(comando, numeri, fuori);
            comando = c;
        } else if (c == ' ' || c == ',') {
            chiudiNumero(letto, numeri);
        } else if (c == '-') {
            chiudiNumero(letto, numeri);
            letto = "-";
        } else {
            letto += c;
        }
    }
    chiudiNumero(letto, numeri);
    applica(comando, numeri, fuori);
    return fuori;
}

const std::vector<ComandoTracciato>& tracciatoMonogramma() {
    static const std::vector<ComandoTracciato> tutto = [] {
        std::vector<ComandoTracciato> t;
        for (const VoceMonogramma& v : vociMonogramma)
            for (ComandoTracciato c : leggiTracciato(v.testo)) {
                // Z carries no numbers; writing the test as i + 1 < size avoids the unsigned wrap
                // of size - 1.
                for (std::size_t i = 0; i + 1 < c.numeri.size(); i += 2) {
                    c.numeri[i] = v.x + c.numeri[i];
                    // With offsets 19,25 the point 11,7.4 becomes 30,17.6.
                    c.numeri[i + 1] = v.y - c.numeri[i + 1];
                }
                t.push_back(std::move(c));
            }
        return t;
    }();
    return tutto;
}

}  // namespace velto
