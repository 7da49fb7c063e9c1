/*
 * Builds the kit's short texts and works out the geometry and look of its small controls, without
 * keeping state between calls. The texts about freed bytes start from testoByte, and the large
 * figures split its result at the space. The counting figure reads its decimals from the formatted
 * final count too, so the running number and the final one look alike. Button roles and faces are
 * decided by ordered tests in which the first match wins.
 */
#include "motore/Puntini/TestiKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "motore/Formato/FormatoByte.h"

namespace velto {

std::string fraseLiberati(std::int64_t rimossi, const std::function<std::string(std::int64_t)>& scrivi) {
    if (rimossi < 1) return fattaNienteLiberato;
    return fattaLiberati + (scrivi ? scrivi(rimossi) : testoByte(rimossi));
}

std::pair<std::string, std::string> cifraLiberati(std::int64_t rimossi) {
    if (rimossi < 1) return {"Niente", "liberato"};
    auto [numero, unita] = separaNumeroEUnita(testoByte(rimossi));
    return {numero, unita + " liberati"};
}

std::string fraseNelCestino(std::int64_t byte) {
    return "Nel Cestino " + testoByte(byte) + ": tornano liberi quando lo svuoti.";
}

std::optional<std::string> fraseScartoLiberati(std::int64_t scelti, std::int64_t liberati, bool rimasto) {
    // The formatted texts are compared, not the byte counts, so a difference lost in rounding says
    // nothing. A negative freed count reads as zero.
    if (scelti < 1 || testoByte(scelti) == testoByte(std::max<std::int64_t>(liberati, 0))) return std::nullopt;
    if (liberati > scelti)
        return "Il disco ne ha liberati " + testoByte(liberati) + ", più dei " + testoByte(scelti) +
               " scelti: dall'analisi quei file sono cresciuti.";
    const std::string detto = liberati < 1 ? "non ha liberato niente" : "ne ha liberati " + testoByte(liberati);
    return "Dei " + testoByte(scelti) + " scelti da togliere per sempre, il disco " + detto +
           (rimasto ? ": il resto è rimasto, come dicono le righe qui sotto." : ": dall'analisi quei file sono cambiati.");
}

std::pair<std::string, std::string> separaNumeroEUnita(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(' ');
    if (inizio == std::string_view::npos) return {std::string(testo), {}};
    const auto fineNumero = testo.find(' ', inizio);
    if (fineNumero == std::string_view::npos) return {std::string(testo.substr(inizio)), {}};
    // Everything after the first gap is the unit, so a unit of several words stays whole.
    const auto inizioUnita = testo.find_first_not_of(' ', fineNumero);
    if (inizioUnita == std::string_view::npos) return {std::string(testo.substr(inizio, fineNumero - inizio)), {}};
    return {std::string(testo.substr(inizio, fineNumero - inizio)), std::string(testo.substr(inizioUnita))};
}

namespace {

// Counts the characters of the second piece between separators: "12,3" gives 1, "512" gives 0.
int decimaliDi(const std::string& numero) {
    std::vector<std::string> parti;
    std::string corrente;
    for (char c : numero) {
        if (c == ',' || c == '.') {
            if (!corrente.empty()) parti.push_back(corrente);
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    if (!corrente.empty()) parti.push_back(corrente);
    return parti.size() >= 2 ? static_cast<int>(parti[1].size()) : 0;
}

// The divisor comes from the final count, never from the running value, so the unit does not
// change while the figure counts up.
double divisoreDi(std::int64_t finale) {
    if (finale <= 999) return 1;
    if (finale <= 999'999) return 1e3;
    if (finale <= 999'999'999) return 1e6;
    if (finale < 1'000'000'000'000) return 1e9;
    return 1e12;
}

}  // namespace

std::string testoCifraCheConta(double valore, std::optional<std::int64_t> finale) {
    if (!finale) return "…";
    const int decimali = std::clamp(decimaliDi(separaNumeroEUnita(testoByte(*finale)).first), 0, 6);
    const double v = std::isfinite(valore) ? std::max(valore, 0.0) : 0.0;
    char buf[64];
    // With a final count shown as "2,5 MB", a value of 1300000 is divided by 1e6 and written with
    // one decimal, "1,3".
    std::snprintf(buf, sizeof buf, "%.*f", decimali, v / divisoreDi(*finale));
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

double quotaFilaPuntini(double quota, int n) {
    if (n <= 0) return 0;
    const double q = std::isfinite(quota) ? std::clamp(quota, 0.0, 1.0) : 0.0;
    // Half of 5 dots is 2.5, which rounds to 3, so the share returned is 0.6.
    return std::round(q * n) / (n < 2 ? 1 : n);
}

double larghezzaFilaPuntini(int n, double diametro) {
    // Each gap is 0.55 of a diameter: 3 dots of 10 take 30 plus 2 gaps of 5.5, so 41.
    return n * diametro + std::max(n - 1, 0) * (passoFilaPuntini - 1) * diametro;
}

RuoloConferma ruoloTastiConferma(std::string_view titolo) {
    // The comma or space must follow, so a longer word that merely begins with "Sì" gets no key.
    if (titolo.starts_with("Sì, ") || titolo.starts_with("Sì ")) return RuoloConferma::predefinito;
    if (titolo == "Annulla") return RuoloConferma::annulla;
    return RuoloConferma::nessuno;
}

SceltaFaccia sceltaFacciaTasto(const StatoFaccia& s) {
    // Work in progress comes first and hides every other state.
    if (s.lavora) return {ColoreFaccia::tinta, true};
    if (s.tintaSoloSopra) {
        // Hovering only brings the tint; the fill waits for the press.
        if (s.premuto || s.sopra) return {ColoreFaccia::tinta, s.premuto};
        return {ColoreFaccia::inchiostro, false};
    }
    if (s.pieno) return {ColoreFaccia::tinta, true};
    if (s.sopra || s.premuto) return {s.conColoreSopra ? ColoreFaccia::coloreSopra : ColoreFaccia::tinta, true};
    return {ColoreFaccia::tinta, false};
}

}  // namespace velto
