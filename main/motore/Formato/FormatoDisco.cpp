#include "motore/Formato/FormatoDisco.h"

#include <algorithm>
#include <array>

#include "motore/Formato/FormatoByte.h"

namespace velto {
namespace {

constexpr std::array<const char*, 7> unita{"byte", "KB", "MB", "GB", "TB", "PB", "EB"};
constexpr std::size_t indiceGiga = 3;
constexpr const char* spazioLiberoResta = "Lo spazio libero resta ";
constexpr const char* spazioLiberoQuasiUguale = "Lo spazio libero quasi non cambia: ";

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

FiguraDisco figuraDisco(std::int64_t byte) {
    // One way to write zero on every page: the one testoByte gives.
    if (byte <= 0) return {"Zero", "KB"};
    return figura(byte, sceltaDi(byte), true);
}

std::string testoDisco(std::int64_t byte) { return figuraDisco(byte).testo(); }

std::string testoLiberiDaA(std::int64_t prima, std::int64_t dopo) {
    const std::string p = testoByte(std::max<std::int64_t>(prima, 0)), d = testoByte(std::max<std::int64_t>(dopo, 0));
    if (p != d) return "Da " + p + " a " + d + " liberi";
    return (prima == dopo ? spazioLiberoResta : spazioLiberoQuasiUguale) + d;
}

std::string testoLiberiPrimaEDopo(std::int64_t prima, std::int64_t dopo) { return testoLiberiDaA(prima, dopo) + "."; }

}  // namespace velto
