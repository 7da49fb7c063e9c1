#pragma once
// The rest-cost scenarios of "--prova-riposo": after a normal launch they walk
// the app through its ordinary actions (the panel, the big window, the check,
// the panel's junk search) with still periods between, and print a trace with
// the wall-clock time of each stage, so that someone sampling the process from
// outside can tell which stage a sample belongs to. They end with the app
// still running, at rest. The same switch makes the monitor print its own
// rest diagnostic (its clients and when its readings run or pause).
#include <cstdint>
#include <functional>
#include <string>

namespace velto {
class FinestraGrande;
}

namespace velto::Prove {

class ArgomentiProve;

inline constexpr double tappaRiposoSecondi = 15;
inline constexpr double attesaControlloRiposoSecondi = 240;
inline constexpr double attesaRicercaPannelloSecondi = 120;
inline constexpr double misuraPannelloFermoSecondi = 12;
inline constexpr double paginaRiposoSecondi = 3;

// The seconds since 1970 ("%.1f"), a blank and the text, flushed at once.
void stampaConOra(const std::string& testo);
// "malloc ha ridato <bytes / 1024> KB".
std::string rigaMallocRidato(std::int64_t byte);

struct AzioniRiposo {
    std::function<void()> apriPannello;
    std::function<void()> chiudiPannello;
    FinestraGrande* grande = nullptr;
};

// Seven stages of 15 s, 120 s in all: launch, panel, window open, window
// closed, the allocator's pages handed back, the window a second time.
void provaRiposoMemoria(AzioniRiposo azioni);
// The app as after a typical use (a finished check, with `pagine` every page
// of the window visited, the window closed or in the Dock, the panel's search
// done and the panel closed), then the line from which the rest cost is measured.
void provaRiposo(AzioniRiposo azioni, bool soloSpazio, bool senzaControlli, bool nascosta, bool pagine = false);

// With "--prova-riposo": the monitor's rest diagnostic on standard output.
void accendiDiagnosiRiposo(const ArgomentiProve& a);
// At the end of a normal launch: the scenario the arguments ask for, if any.
void avviaProvaRiposo(std::function<void()> apriPannello, std::function<void()> chiudiPannello,
                      FinestraGrande& grande);

}  // namespace velto::Prove
