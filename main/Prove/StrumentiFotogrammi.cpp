/*
 * Turns raw frame times into the figures the probes report. Both summaries start from the same
 * consecutive intervals and judge lateness by the same factor; the one for a measured variant also
 * averages costs and samples and formats the result as a table row. A separate parser reads
 * minutes and seconds from text. Nothing here keeps state between calls, and an empty series
 * leaves its figures at zero.
 */
#include "Prove/StrumentiFotogrammi.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "Prove/ArgomentiProve.h"

namespace velto::Prove {

std::vector<double> intervalliMs(const std::vector<double>& tempi) {
    std::vector<double> intervalli;
    for (std::size_t i = 1; i < tempi.size(); ++i) intervalli.push_back((tempi[i] - tempi[i - 1]) * 1000);
    return intervalli;
}

Ritardi ritardiFotogrammi(const std::vector<double>& tempi, double intervalloMs) {
    Ritardi r;
    for (const double d : intervalliMs(tempi)) {
        r.peggioreMs = std::max(r.peggioreMs, d);
        // With a frame interval of 20 ms the limit is 30 ms: an interval of 30 is still on time,
        // while one of 50 counts as late and adds 50 − 20 = 30 to the lost time.
        if (d <= intervalloMs * fattoreRitardo) continue;
        ++r.tardi;
        r.persoMs += d - intervalloMs;
    }
    return r;
}

std::string cellaTabella(const std::string& testo) {
    std::string cella;
    for (const char c : testo) {
        // The backslash goes in ahead of the bar, and line breaks become spaces because a table
        // row must stay on one line.
        if (c == '|') cella += '\\';
        cella += c == '\n' || c == '\r' ? ' ' : c;
    }
    return cella;
}

namespace SondeQualita {

std::string Esito::riga() const {
    char numeri[256];
    std::snprintf(numeri, sizeof numeri, " | %.1f | %d | %.1f | %.1f | %.2f | %.1f | %.1f%% | %.0f%% |", fps, tardi,
                  p95, peggiore, costo, costoMax, ws, gpu);
    return "| " + cellaTabella(nome) + numeri;
}

Esito esitoVariante(const std::string& nome, const Raccolta& r) {
    Esito e;
    e.nome = nome;
    // A rate of zero or less can't be divided by below, so the assumed 60 takes its place.
    const double hz = r.hz > 0 ? r.hz : hzSenzaSchermo;
    auto intervalli = intervalliMs(r.tempi);
    std::sort(intervalli.begin(), intervalli.end());
    if (!intervalli.empty()) {
        // Sorting lets an index pick the percentile, rounded down: 11 intervals give 10 × 0.95 =
        // 9.5, so index 9, the second largest; a single interval gives index 0.
        e.p95 = intervalli[static_cast<std::size_t>(static_cast<double>(intervalli.size() - 1) * 0.95)];
        const double soglia = 1000 / hz * fattoreRitardo;
        e.tardi = static_cast<int>(std::count_if(intervalli.begin(), intervalli.end(), [soglia](double d) { return d > soglia; }));
        e.peggiore = intervalli.back();
    }
    // A measurement that took no time has no rate.
    e.fps = r.durataSecondi > 0 ? static_cast<double>(r.tempi.size()) / r.durataSecondi : 0;
    if (!r.costi.empty()) {
        e.costo = std::accumulate(r.costi.begin(), r.costi.end(), 0.0) / static_cast<double>(r.costi.size());
        e.costoMax = *std::max_element(r.costi.begin(), r.costi.end());
    }
    if (!r.valori.empty())
        e.gpu = std::accumulate(r.valori.begin(), r.valori.end(), 0.0) / static_cast<double>(r.valori.size());
    // With one reading missing the difference would be the server's whole lifetime, or below zero.
    if (r.durataSecondi > 0 && r.primaServer && r.dopoServer)
        e.ws = (*r.dopoServer - *r.primaServer) / r.durataSecondi * 100;
    return e;
}

}  // namespace SondeQualita

std::optional<double> secondiDaTempoPs(const std::string& testo) {
    const auto bianco = " \t\n\r";
    const auto inizio = testo.find_first_not_of(bianco);
    if (inizio == std::string::npos) return std::nullopt;
    const std::string pulito = testo.substr(inizio, testo.find_last_not_of(bianco) - inizio + 1);
    std::vector<std::string> pezzi;
    std::size_t da = 0;
    for (std::size_t a; da <= pulito.size(); da = a + 1) {
        // Capping at the length lets the last piece end without a colon and stops the loop after
        // it. "12:03" gives two pieces and 12 × 60 + 3 = 723 seconds; "1:02:03" gives three and is
        // refused.
        a = std::min(pulito.find(':', da), pulito.size());
        if (a > da) pezzi.push_back(pulito.substr(da, a - da));
    }
    if (pezzi.size() != 2) return std::nullopt;
    const auto minuti = numeroDiProva(pezzi[0]);
    const auto secondi = numeroDiProva(pezzi[1]);
    if (!minuti || !secondi) return std::nullopt;
    return *minuti * 60 + *secondi;
}

}  // namespace velto::Prove
