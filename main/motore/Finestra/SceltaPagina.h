#pragma once
// Which view a section page shows: its start page, its results, the disk map,
// or the space and antivirus steps. The views themselves belong to the features;
// the shell decides which one is due.
#include <set>

#include "motore/Finestra/StatoLavori.h"

namespace velto {

enum class TipoPagina {
    propria,          // the page of an entry that is not a section (the general page, the tools, settings)
    inizioArea,       // the section's start page
    risultati,        // the section's result page
    mappa,            // the disk map
    passoSpazio,      // the space step
    passoAntivirus,   // the antivirus step
};

struct DatiPagine {
    bool mappaAperta = false;
    std::set<Sezione> conRisultati;   // sections with an entry in the results (the map not empty)
    std::set<Sezione> inizioArea;     // sections asked to show their start page
};

// A section shows its results when it has some, was not asked for its start
// page, and is not the one being checked right now.
bool mostraRisultati(Sezione s, const StatoLavori& stato, const DatiPagine& d);

TipoPagina tipoPagina(VoceIndice v, const StatoLavori& stato, const DatiPagine& d);

}  // namespace velto
