#pragma once
// What the full view of one section of the check decides before it draws:
// the dots of the disk and their pitch, the number of active protections and
// the size of their figure, the scales of the processor and memory figures,
// which result rows the performance grid keeps and which busy apps it lists.
// Pure functions of the controller's and the monitor's readings.
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/MotoreMonitor.h"

namespace velto {

// The space panel's disk: gigabytes per dot, dots in all and dots in use.
struct PuntiniDisco {
    double gigabytePerPunto = 1;
    int totale = 1;
    int pieni = 0;
};
// Without a reading the disk counts as one gigabyte, none of it used.
PuntiniDisco puntiniDisco(const std::optional<StatoDisco>& disco);

// The large figure over the disk: free space, and the unit with the total.
struct CifraGiro {
    std::string numero;
    std::string unita;
};
CifraGiro cifraDisco(const std::optional<StatoDisco>& disco);

// The distance between dots for the disk to fit the width and the height
// left under the texts: from 28 points down by halves, 12 at the least.
inline constexpr double passoMassimoDisco = 28, passoMinimoDisco = 12;
// Of each pitch, the dot takes this much and the gap the rest.
inline constexpr double quotaDiametroDisco = 0.71, quotaSpazioDisco = 0.29;
double passoPuntiniDisco(double larghezza, double altezza, int totale, bool conRigaDisco);

// Active protections: the `bene` rows among the protection rows; none without
// rows, nor while the section still works (the rules' row is known only once
// the scan has read them, so a count then would drop and rise again).
std::optional<int> protezioniAttive(const std::vector<RigaRisultato>& righe, bool inCorso = false);
// The protection figure: its height and the size of its circles, from the
// panel's height less a fixed estimate of its texts; where what the panel's
// other parts take (`altezzaTesti`, its rows among them, which grow with the
// check) leaves less, the figure takes only that, so nothing drawn below it
// runs over its texts.
struct FiguraProtezioni {
    double altezza = 0;
    double cerchio = 0;
};
FiguraProtezioni figuraProtezioni(double altezza, std::optional<double> altezzaTesti = std::nullopt);

// The performance panel: its scale, the width of each of its three columns,
// the scales of the cores and of the memory, and the core columns shown.
struct ScalePrestazioni {
    double scala = 1;
    double colonna = 0;
    double core = 1;
    double memoria = 1;
    int colonneCore = 1;
};
ScalePrestazioni scalePrestazioni(double larghezza, double altezza, const std::vector<double>& core);
// The cores as drawn: ten idle ones before the first reading.
std::vector<double> coreMostrati(const std::vector<double>& core);

// Memory dots: the count, full and half dots in quarters, gigabytes per dot.
struct PuntiniMemoria {
    int totale = 1;
    double pieni = 0;
    double mezzi = 0;
    double gigabytePerPunto = 1;
};
PuntiniMemoria puntiniMemoria(const StatoMemoria& memoria);
// The caption under the memory dots: "23,54 GB di memoria".
std::string didascaliaTotaleMemoria(std::uint64_t totale);

// The rows of a finished performance section: what asks attention first,
// then information, then what is fine, each in its order; six at most.
std::vector<RigaRisultato> righePrestazioniInGriglia(const std::vector<RigaRisultato>& righe);

// The pace of the space analysis running now, as its dot field draws it:
// the progress shown and the weight of the pace effect.
struct PassoAnalisi {
    double p = 0;
    double luce = 0;
};
PassoAnalisi passoAnalisiAdesso();

// "Lavorano di più": the busiest apps but Velto itself, three at most.
std::vector<VoceApp> appNelGiro(const std::vector<VoceApp>& app, const std::optional<std::string>& proprio = std::nullopt);

}  // namespace velto
