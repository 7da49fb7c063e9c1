#include "motore/Controlli/GiroPieno.h"

#include <algorithm>
#include <cmath>

#include "motore/Analisi/Andatura.h"
#include "motore/Finestra/TitoliPagine.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Puntini/ScaleFigure.h"
#include "piattaforma/Volume.h"

namespace velto {

namespace {

// Disks count decimal gigabytes, as their sizes are written.
constexpr double byteGigabyteDisco = 1e9;
constexpr std::int64_t totaleSenzaLettura = 1'000'000'000;
// The height the space panel keeps for its texts, and the disk line's own.
constexpr double altezzaTestiSpazio = 254, altezzaRigaDisco = 30;
constexpr double calaPasso = 0.5;
constexpr double altezzaTestiSicurezza = 340, figuraMinima = 140, figuraMassima = 200;
// The smallest figure, when the panel's rows leave no more: circles of 24, their texts whole.
constexpr double figuraStretta = 120, cerchioMinimo = 24;
// With the figure's own limits these bounds meet exactly: a figure of 200 gives a circle of 104,
// one of 120 gives 24. Change one pair and the other has to follow.
constexpr double margineCerchio = 96, cerchioMassimo = 104;
constexpr double altezzaTestiPrestazioni = 230, altezzaBasePrestazioni = 300, larghezzaBasePrestazioni = 1000;
constexpr double scalaMinima = 0.8, scalaMassima = 1.5;
constexpr double spaziColonne = 48, coreIdleMostrati = 10, passoCoreBase = 24, spazioCoreBase = 7, largoMemoriaBase = 224;
constexpr int colonneCoreMassime = 16;
constexpr std::size_t righeNellaGriglia = 6, appMostrate = 3;

// Rounds to the nearest quarter dot, so 2.6 becomes 2.5.
double quarti(double x) { return std::round(4 * x) / 4; }

}  // namespace

PuntiniDisco puntiniDisco(const std::optional<StatoDisco>& disco) {
    PuntiniDisco p;
    if (disco) p.gigabytePerPunto = calcolaScalaDisco(disco->totale, disco->libero).gigabytePerPunto;
    const double totale = disco ? static_cast<double>(disco->totale) : static_cast<double>(totaleSenzaLettura);
    // At least one dot, so a disk smaller than half a dot still shows. Without a reading, one
    // gigabyte at one gigabyte per dot gives 1.
    p.totale = std::max(1, static_cast<int>(std::round(totale / byteGigabyteDisco / p.gigabytePerPunto)));
    if (disco) p.pieni = puntiOccupatiDisco(p.totale, disco->libero, p.gigabytePerPunto);
    return p;
}

CifraGiro cifraDisco(const std::optional<StatoDisco>& disco) {
    const std::int64_t totale = disco ? disco->totale : totaleSenzaLettura;
    // Without a reading the total is formatted in place of the free space, but only its unit is
    // used: the number becomes a dash.
    const FiguraDisco libero = figuraDisco(disco ? disco->libero : totale);
    return {disco ? libero.numero : "–", libero.unita + " liberi su " + testoDisco(totale)};
}

// Tries pitches from the largest down and returns the first whose rows fit. With width 280, height
// 374, 50 dots and no disk line, 120 is left for the dots: at 28 they make 10 columns and 5 rows,
// needing 140, while at 24 they make 11 columns and 5 rows, needing exactly 120, so the answer is
// 24. The smallest pitch is returned without a check that it fits.
double passoPuntiniDisco(double larghezza, double altezza, int totale, bool conRigaDisco) {
    // Written as a negation so that a NaN width also leaves here.
    if (!(larghezza > 0)) return passoMinimoDisco;
    const double spazio = altezza - altezzaTestiSpazio - (conRigaDisco ? altezzaRigaDisco : 0);
    for (double p = passoMassimoDisco; p > passoMinimoDisco; p -= calaPasso) {
        // The last dot of a row needs no gap after it, so one gap is added to the width before
        // dividing.
        const int colonne = std::max(1, static_cast<int>(std::floor((larghezza + quotaSpazioDisco * p) / p)));
        const int righe = (std::max(totale, 0) + colonne - 1) / colonne;
        if (spazio >= p * righe) return p;
    }
    return passoMinimoDisco;
}

std::optional<int> protezioniAttive(const std::vector<RigaRisultato>& righe, bool inCorso) {
    if (righe.empty() || inCorso) return std::nullopt;
    // Only the first quanteProtezioni rows are protections; a `bene` row after them must not raise
    // the count.
    const auto fine = righe.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(righe.size(), quanteProtezioni));
    return static_cast<int>(std::count_if(righe.begin(), fine, [](const RigaRisultato& r) { return r.livello == LivelloRiga::bene; }));
}

FiguraProtezioni figuraProtezioni(double altezza, std::optional<double> altezzaTesti) {
    // A height of 500 gives a figure of 160 and a circle of 64. If the other parts take 370, only
    // 130 is left and the circle shrinks to 34.
    double g = std::clamp(altezza - altezzaTestiSicurezza, figuraMinima, figuraMassima);
    // Rows that take more than the estimate leave the figure less, never none of its texts.
    if (altezzaTesti && altezza - *altezzaTesti < g) g = std::max(altezza - *altezzaTesti, figuraStretta);
    return {g, std::clamp(g - margineCerchio, cerchioMinimo, cerchioMassimo)};
}

std::vector<double> coreMostrati(const std::vector<double>& core) {
    return core.empty() ? std::vector<double>(static_cast<std::size_t>(coreIdleMostrati), 0.0) : core;
}

ScalePrestazioni scalePrestazioni(double larghezza, double altezza, const std::vector<double>& core) {
    ScalePrestazioni s;
    const double s0 = std::min((altezza - altezzaTestiPrestazioni) / altezzaBasePrestazioni, larghezza / larghezzaBasePrestazioni);
    // The test is also false for a NaN, which therefore ends at the smallest scale instead of
    // passing through the comparison.
    s.scala = s0 >= scalaMinima ? std::min(s0, scalaMassima) : scalaMinima;
    s.colonna = std::max((larghezza - spaziColonne) / 3, 0.0);
    // Counted on the cores as drawn, idle ones included, so the scale suits the picture before the
    // first reading too. At least one column keeps the divisor below positive.
    s.colonneCore = std::clamp(static_cast<int>(raggruppaInMedie(coreMostrati(core), colonneCoreMassime).size()), 1,
                               colonneCoreMassime);
    // The columns take one pitch each less the gap after the last: ten need 24 * 10 - 7 = 233 at
    // scale 1. In a panel 498 wide each column has 150, so the cores scale to about 0.64, below
    // the 0.8 that bounds the panel's own scale.
    s.core = std::min(s.scala, s.colonna / (passoCoreBase * s.colonneCore - spazioCoreBase));
    s.memoria = std::min(s.scala, s.colonna / largoMemoriaBase);
    return s;
}

PuntiniMemoria puntiniMemoria(const StatoMemoria& memoria) {
    const ScalaMemoria scala = calcolaScalaMemoria(memoria.totale);
    const double g = scala.gigabytePerPunto;
    return {scala.punti, quarti(static_cast<double>(memoria.usata) / byteGigabyteMemoria / g),
            quarti(static_cast<double>(memoria.cache) / byteGigabyteMemoria / g), g};
}

std::string didascaliaTotaleMemoria(std::uint64_t totale) { return testoByteMemoria(totale) + " di memoria"; }

std::vector<RigaRisultato> righePrestazioniInGriglia(const std::vector<RigaRisultato>& righe) {
    std::vector<RigaRisultato> r;
    // One pass per level keeps the incoming order within it, and the limit spans all passes: with
    // six warnings no other row gets in.
    for (LivelloRiga l : {LivelloRiga::attenzione, LivelloRiga::info, LivelloRiga::bene})
        for (const RigaRisultato& x : righe)
            if (x.livello == l && r.size() < righeNellaGriglia) r.push_back(x);
    return r;
}

PassoAnalisi passoAnalisiAdesso() {
    const StimaAndatura s = AndaturaAnalisi::condivisa().stima();
    return {s.p, s.luce};
}

// Nothing is sorted here: the list must arrive busiest first. Velto is skipped before the limit is
// tested, so it never uses up one of the three places.
std::vector<VoceApp> appNelGiro(const std::vector<VoceApp>& app, const std::optional<std::string>& proprio) {
    std::vector<VoceApp> r;
    for (const VoceApp& a : app) {
        // Velto itself: its installed program (`bin/Velto`, or a `Velto.app`
        // folder), or whatever group its own process fell into (its desktop
        // entry, its name).
        const bool velto = (a.percorso && (a.percorso->ends_with("/Velto.app") || a.percorso->ends_with("/bin/Velto"))) ||
                           (proprio && a.id == *proprio);
        if (!velto && r.size() < appMostrate) r.push_back(a);
    }
    return r;
}

}  // namespace velto
