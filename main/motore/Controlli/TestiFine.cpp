/*
 * Works out the figures and words of the tidy-up's work and end screens from values handed in,
 * keeping no state. Measurements arrive as optionals, and a missing one leaves a result empty or a
 * text open. Where the cleaning reported its own figures, they outrank the measurements taken
 * around the run.
 */
#include "motore/Controlli/TestiFine.h"

#include <algorithm>
#include <cmath>

#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

namespace {
constexpr std::int64_t byteGiga = 1'000'000'000;
constexpr int puntiniLiberatiMassimi = 12;

// Halves away from zero, as the screens round every shown figure.
long long arrotonda(double x) { return std::llround(x); }
}  // namespace

double frazioneFatta(const std::vector<PassoVelto>& passi) {
    // An empty list would otherwise divide 0 by 0.
    if (passi.empty()) return 0.5;
    return static_cast<double>(passiFiniti(passi)) / static_cast<double>(passi.size());
}

// Only the presence of prima and dopo counts here, not their difference; a negative cleaning
// figure is raised to 0.
std::optional<std::int64_t> byteLiberati(const std::optional<MisuraMac>& prima, const std::optional<MisuraMac>& dopo,
                                         const std::optional<std::int64_t>& liberatoAdesso) {
    if (liberatoAdesso) return std::max<std::int64_t>(*liberatoAdesso, 0);
    if (!prima || !dopo) return std::nullopt;
    return 0;
}

std::optional<std::string> testoLiberiDellaFine(const std::optional<std::pair<std::int64_t, std::int64_t>>& pulizia,
                                                const std::optional<MisuraMac>& prima,
                                                const std::optional<MisuraMac>& dopo) {
    if (pulizia) return testoLiberiPrimaEDopo(pulizia->first, pulizia->second);
    if (!prima || !dopo) return std::nullopt;
    return testoLiberiPrimaEDopo(prima->libero, dopo->libero);
}

std::string etichettaLiberati(const std::optional<std::int64_t>& byte) {
    if (!byte) return "liberati";
    const std::string unita = separaNumeroEUnita(testoByte(*byte)).second;
    return unita.empty() ? "liberati" : unita + " liberati";
}

int puntiniLiberati(double conta) {
    const double g = std::isfinite(conta) ? conta / byteGiga : 0;
    // Rounds up to whole gigabytes: 2.1 GB gives 3 dots, 0 still gives 1, 40 GB stops at 12. The
    // cap at 1e6 comes before the cast because a double too large for int makes the cast
    // undefined.
    return std::clamp(static_cast<int>(std::min(std::ceil(g), 1e6)), 1, puntiniLiberatiMassimi);
}

// With v at 2.3, dots 0 and 1 are full, dot 2 is at 0.3 and dot 3 is empty.
double riempimentoPuntino(double v, int i) { return std::isfinite(v) ? std::clamp(v - i, 0.0, 1.0) : 0.0; }

std::string testoPrimaDopo(const std::optional<double>& prima, const std::optional<double>& dopo) {
    // Takes fractions, so 0.354 shows as 35; a value that is not finite shows as 0.
    auto cento = [](double x) { return std::to_string(arrotonda((std::isfinite(x) ? x : 0) * 100)); };
    if (!prima) return "–";
    if (!dopo) return cento(*prima) + "% → …";
    return cento(*prima) + "% → " + cento(*dopo) + "%";
}

bool primaDopoInVerde(const std::optional<double>& prima, const std::optional<double>& dopo) {
    // Equal values are green; without an after the row is not.
    return dopo && !(*dopo > prima.value_or(0));
}

// The order sets the priority: a failure hides what is left to look at, and that hides an
// unfinished scan. The text of scansioneIncompiuta gets its full stop here.
std::string titoloFine(const EsitoRiordino& esito, bool daGuardare, const std::optional<std::string>& scansioneIncompiuta) {
    if (qualcosaNonFatto(esito)) return titoloFineConMancanze;
    if (daGuardare) return titoloFineDaGuardare;
    return scansioneIncompiuta ? *scansioneIncompiuta + "." : titoloFineVelto;
}

std::string testoSicurezzaAlLavoro(bool sposto, bool sceltiOEsito) {
    if (sposto) return "Metto in quarantena…";
    return sceltiOEsito ? "Messi in quarantena" : "Niente da fare";
}

}  // namespace velto
