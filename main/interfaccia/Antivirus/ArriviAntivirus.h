#pragma once
// The arrivals section of the antivirus page: the arrivals that still need the
// user, each with its question "Metti in quarantena" then "Sì, sposta", and the
// first few of the others as short rows. Built from the watchdog's records.
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/DomandaConferma.h"
#include "motore/Sentinella/EsitoArrivo.h"

namespace velto {

struct AzioniArrivi {
    std::function<void(const std::string& id)> chiedi;       // "Metti in quarantena"
    std::function<void()> annulla;                           // "Annulla"
    std::function<void(const EsitoArrivo&)> sposta;          // "Sì, sposta"
    std::function<void(const EsitoArrivo&)> spegnilo;        // "Spegnilo": where that entry is switched off
    std::function<void(const std::string& id)> lascia;       // "Lascia"
};

// The words that tell how an arrival's move ended are the end's words and
// carry this object name: the arrival's own line (moved, in `spostato`), or
// the reason under its row (not moved, its file gone).
inline constexpr const char* nomeEsitoArrivo = "esitoArrivo";

// Nothing (a null widget) when there are no arrivals at all. `ancoraEseguibili`:
// the quarantine's entries that kept a permission to run (`ancoraEseguibili`).
// `spariti`: full rows whose file went meanwhile; each says so, with «Chiudi» alone.
// `spostato`: the line of an arrival just moved into quarantine, under the
// section's introduction, above the rows left.
QWidget* sezioneArrivi(const std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& daGuardare,
                       const DomandaConferma& domanda, const AzioniArrivi& azioni,
                       const std::set<std::string>& ancoraEseguibili = {}, const std::set<std::string>& spariti = {},
                       const std::string& spostato = {});

}  // namespace velto
