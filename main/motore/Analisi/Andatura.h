#pragma once
// The pace of a space analysis: turns the raw progress, which jumps and then
// stands still for long measures, into a progress that moves smoothly in
// time, never goes back and never claims the end too early. Each depth has a
// learned curve (seconds an earlier run needed to reach each raw fraction),
// taught again by every completed run and kept in the user's settings.
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "piattaforma/Orologio.h"

namespace velto {

class Impostazioni;

struct Andatura {
    struct Tappa {
        double q = 0;   // raw fraction
        double s = 0;   // seconds since the start of that run
        bool operator==(const Tappa&) const = default;
    };
    struct Passo {
        double q = 0, s = 0, p = 0;   // raw fraction, seconds, progress shown then
    };

    std::vector<Tappa> mappa;                         // increasing q
    double durataMappa = 0;                           // seconds of the whole learned run
    std::vector<Passo> passi{{0, 0, 0}};              // never empty
    std::optional<std::pair<double, double>> fine;    // (s, p) at the end

    // The learned curve when usable (at least 5 points, over 1 s), else the depth's default.
    static Andatura perGrado(const std::vector<Tappa>& tappe, GradoControllo grado, double durata);
    static std::pair<std::vector<Tappa>, double> curvaPredefinita(GradoControllo grado);

    // Share of the learned run's time at which it reached `q`.
    double frazioneTempo(double q) const;
    // The progress shown `s` seconds after the start.
    double avanzamentoA(double s) const;
    // Records a step; fractions not above the last are ignored, as is
    // anything after the end.
    void segnaPasso(double q, double s);
    // The steps after the seed, as curve points.
    std::vector<Tappa> tappeDaPassi() const;
};

// "andaturaSpazio" for `intermedio`, "andaturaSpazio-<depth>" for the others.
std::string chiaveAndaturaSpazio(GradoControllo grado);
// The stored curve of a depth: ([], 0) when missing or malformed.
std::pair<std::vector<Andatura::Tappa>, double> leggiAndatura(GradoControllo grado, const Impostazioni& impostazioni);

struct StimaAndatura {
    double p = 0;      // progress shown, 0 to 1
    double luce = 1;   // brightness of the pace effect: 1 while running, fading after the end
};

// The pace of the analysis that runs now. Fed from the thread that reports
// progress, started and ended by the run, read by the page at every frame.
class AndaturaAnalisi {
public:
    // One shared instance, on the user's settings.
    static AndaturaAnalisi& condivisa();
    // An instance on another store (tests).
    explicit AndaturaAnalisi(Impostazioni& impostazioni);

    void inizia(GradoControllo grado);
    void segna(double q);
    // Ends the run; a completed one teaches its depth's curve.
    void concludi(bool completa);
    StimaAndatura stima(Orologio::Monotono adesso) const;
    StimaAndatura stima() const;

private:
    struct Appreso {
        std::vector<Andatura::Tappa> tappe;
        double secondi = 0;
        GradoControllo grado = GradoControllo::intermedio;
    };
    std::optional<Appreso> segnaFine(bool completa);   // with lucchetto_ held
    double secondiDa(Orologio::Monotono adesso) const;

    Impostazioni& impostazioni_;
    mutable std::mutex lucchetto_;
    std::optional<Andatura> a_;
    Orologio::Monotono inizio_;
    GradoControllo grado_ = GradoControllo::intermedio;
};

}  // namespace velto
