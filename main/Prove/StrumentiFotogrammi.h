#pragma once
// The arithmetic of the frame-timing probes: frame times (seconds) into
// intervals (milliseconds), late frames against the screen's frame interval,
// the figures of one measured variant of the drag probe and its table row.
#include <optional>
#include <string>
#include <vector>

namespace velto::Prove {

// The frame rate assumed for a window that has no screen (or a screen that gives none).
inline constexpr double hzSenzaSchermo = 60;
// A frame is late when its interval is longer than this many frame intervals.
inline constexpr double fattoreRitardo = 1.5;

// (later − earlier) × 1000 for consecutive times; none for fewer than two.
std::vector<double> intervalliMs(const std::vector<double>& tempiSecondi);

struct Ritardi {
    int tardi = 0;
    double peggioreMs = 0;
    double persoMs = 0;   // sum over the late intervals of (interval − frame interval)
};
Ritardi ritardiFotogrammi(const std::vector<double>& tempiSecondi, double intervalloFotogrammaMs);

// A text for one cell of a Markdown table: a "|" would split the cell.
std::string cellaTabella(const std::string& testo);

namespace SondeQualita {

struct Esito {
    std::string nome;
    double fps = 0;
    int tardi = 0;
    double p95 = 0;
    double peggiore = 0;
    double costo = 0;
    double costoMax = 0;
    double ws = 0;
    double gpu = 0;

    // "| nome | fps | tardi | p95 | peggiore | costo | costoMax | ws% | gpu% |"
    std::string riga() const;
};

// What one measurement gathered.
struct Raccolta {
    std::vector<double> tempi;   // frame times, seconds
    std::vector<double> costi;   // window moves, ms
    std::vector<double> valori;  // graphics processor samples, percent
    double hz = hzSenzaSchermo;
    double durataSecondi = 0;
    std::optional<double> primaServer;   // the window server's processor seconds before and after
    std::optional<double> dopoServer;
};
Esito esitoVariante(const std::string& nome, const Raccolta& r);

}  // namespace SondeQualita

// Accumulated processor time as `ps` prints it in minutes and seconds
// ("12:03", "0:01.23"); nothing for any other shape (hours, empty, words).
std::optional<double> secondiDaTempoPs(const std::string& testo);

}  // namespace velto::Prove
