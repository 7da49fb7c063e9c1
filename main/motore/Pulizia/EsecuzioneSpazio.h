#pragma once
// The cleaning executor: the only place where confirmed space items become
// file operations. It reports every step through a callback, does what the
// user may do with his own rights, hands root items to the helper (or, for a
// copy that does not run from its installed place, to the administrator
// script), measures the free space before and after, and writes the run to
// the cleaning log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/Sonde.h"
#include "motore/Pulizia/AzioniPulizia.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Pulizia/ProgrammiAperti.h"

namespace velto {

namespace EsecuzioneSpazio {

struct Evento {
    enum class Tipo { comincia, fatta, inParte, saltata };
    Tipo tipo = Tipo::comincia;
    std::string id;
    std::string motivo;   // only for `saltata`
    // What the run has removed for good so far, counted as it went: the
    // progress of the freed figure, never the change of the free space.
    std::int64_t rimossiFinora = 0;
    bool operator==(const Evento&) const = default;
};

}  // namespace EsecuzioneSpazio

using EventoPulizia = std::function<void(const EsecuzioneSpazio::Evento&)>;

// What a run asks of the system, replaceable in tests.
struct ContestoPulizia {
    ProgrammaAttivo programmaAttivo = primoProgrammaAttivo;
    std::function<std::int64_t()> spazioLibero;   // free bytes of the data volume; the system's when empty
    std::filesystem::path registro;               // the cleaning log, the run's diary beside it; the user's when empty
};

// Runs the steps (already prepared and ordered) and returns the outcome. Blocks:
// it paces executed steps to at least `minimoSecondi`, waits for the helper and
// for the administrator script. Must run off the main thread.
EsitoSpazio eseguiPulizia(const std::vector<PassoPulizia>& passi, const std::string& origine,
                          const EventoPulizia& evento, double minimoSecondi, const ContestoPulizia& contesto = {});

// Free bytes of the volume that holds the home; 0 when it cannot be read.
std::int64_t spazioLiberoDati();

}  // namespace velto
