#pragma once
// A stopwatch of the main thread's busy time: the span from each wake-up of
// the main event loop out of a real wait to its next wait is one turn of work.
// It listens to the loop (its poll, under the GLib loop Qt normally runs on;
// Qt's awake and about-to-block otherwise) until its user stops it;
// destroyed, it stops listening by itself.
#include <memory>

namespace velto::Prove {

// A turn of work longer than this counts among the long ones.
inline constexpr double giroLungoMs = 16;

// What the stopwatch has counted so far.
struct GiriDelCiclo {
    double inizio = 0;    // seconds; 0 when no turn is open
    double totale = 0;    // ms
    double massimo = 0;   // ms
    int lunghi = 0;
};

class CronometroCiclo {
public:
    CronometroCiclo();
    ~CronometroCiclo();
    CronometroCiclo(const CronometroCiclo&) = delete;
    CronometroCiclo& operator=(const CronometroCiclo&) = delete;

    // Starts listening to the main event loop (call on the main thread).
    void avvia();
    // Stops listening; the totals stay.
    void ferma();
    bool inAscolto() const { return osservatore_ != nullptr; }
    const GiriDelCiclo& giri() const { return giri_; }

    // The loop woke up / is going to wait, at `ora` seconds.
    void risveglio(double ora);
    void primaDiDormire(double ora);

private:
    struct Osservatore;
    std::unique_ptr<Osservatore> osservatore_;
    GiriDelCiclo giri_;
};

}  // namespace velto::Prove
