#include "motore/Formato/FormatoDisco.h"

#include <algorithm>
#include <array>

namespace velto {
namespace {

constexpr std::array<const char*, 7> unita{"byte", "KB", "MB", "GB", "TB", "PB", "EB"};
constexpr std::size_t indiceGiga = 3;
constexpr int decimaliMassimi = 2;   // past these, a pair goes to the next smaller unit

std::int64_t potenza(std::int64_t base, std::size_t esponente) {
    std::int64_t r = 1;
    while (esponente-- > 0) r *= base;
    return r;
}

// `byte` in unit `indice` with `decimali` fraction digits, halves away from
// zero, as a count of the last digit: worked in integers, so no figure drifts
// across a half. The unit is never finer than the digits (byte: none).
std::int64_t inCifre(std::int64_t byte, std::size_t indice, int decimali) {
    const std::int64_t passo = potenza(1000, indice) / potenza(10, static_cast<std::size_t>(decimali));
    return byte / passo + (byte % passo >= passo - passo / 2 ? 1 : 0);
}

std::string scrivi(std::int64_t cifre, int decimali, bool senzaZeriFinali) {
    const std::int64_t scala = potenza(10, static_cast<std::size_t>(decimali));
    if (decimali == 0) return std::to_string(cifre);
    std::string fra = std::to_string(cifre % scala);
    fra.insert(0, static_cast<std::size_t>(decimali) - fra.size(), '0');
    if (senzaZeriFinali)
        while (!fra.empty() && fra.back() == '0') fra.pop_back();
    return std::to_string(cifre / scala) + (fra.empty() ? "" : "," + fra);
}

struct Scelta {
    std::size_t indice;
    int decimali;
};

// The unit and digits of one figure by its own size.
Scelta sceltaDi(std::int64_t byte) {
    if (byte <= 0) return {indiceGiga, 0};
    std::size_t i = 0;
    while (i + 1 < unita.size() && byte >= potenza(1000, i + 1)) ++i;
    for (;; ++i) {
        const int decimali = i > 0 && inCifre(byte, i, 1) < 100 ? 1 : 0;
        // 999,6 GB rounds to 1000 GB: the figure then moves to the next unit, "1 TB".
        if (i + 1 >= unita.size() || inCifre(byte, i, decimali) < 1000 * potenza(10, static_cast<std::size_t>(decimali)))
            return {i, decimali};
    }
}

FiguraDisco figura(std::int64_t byte, Scelta s, bool senzaZeriFinali) {
    return {scrivi(inCifre(std::max<std::int64_t>(byte, 0), s.indice, s.decimali), s.decimali, senzaZeriFinali),
            unita[s.indice]};
}

}  // namespace

FiguraDisco figuraDisco(std::int64_t byte) { return figura(byte, sceltaDi(byte), true); }

std::string testoDisco(std::int64_t byte) { return figuraDisco(byte).testo(); }

std::pair<FiguraDisco, FiguraDisco> coppiaDisco(std::int64_t prima, std::int64_t dopo) {
    prima = std::max<std::int64_t>(prima, 0);
    dopo = std::max<std::int64_t>(dopo, 0);
    // The smaller figure's unit: the larger then has more digits, and neither reads as zero
    // when it is not ("3000 GB" and "5 GB", never "3 TB" and "0 TB").
    const std::int64_t minore = std::min(prima, dopo);
    Scelta s = sceltaDi(minore > 0 ? minore : std::max(prima, dopo));
    bool cifreInPiu = false;
    while (prima != dopo && inCifre(prima, s.indice, s.decimali) == inCifre(dopo, s.indice, s.decimali)) {
        cifreInPiu = true;
        if (s.indice > 0 && s.decimali < decimaliMassimi) ++s.decimali;
        else if (s.indice > 0) s = {s.indice - 1, 0};
        else break;   // whole bytes always differ
    }
    // Both figures keep the same digits ("5,0 GB", "4,9 GB"; "74,8 GB", "75,0 GB"); a fraction
    // of zeros goes only when both have one and no digit was added to tell them apart.
    const auto zeri = [&](std::int64_t byte) {
        return inCifre(byte, s.indice, s.decimali) % potenza(10, static_cast<std::size_t>(s.decimali)) == 0;
    };
    const bool interi = !cifreInPiu && zeri(prima) && zeri(dopo);
    return {figura(prima, s, interi), figura(dopo, s, interi)};
}

std::string testoLiberiDaA(std::int64_t prima, std::int64_t dopo) {
    const auto [p, d] = coppiaDisco(prima, dopo);
    return "Da " + p.testo() + " a " + d.testo() + " liberi";
}

std::string testoLiberiPrimaEDopo(std::int64_t prima, std::int64_t dopo) { return testoLiberiDaA(prima, dopo) + "."; }

}  // namespace velto
