#pragma once
// The three-column summary at the foot of the sidebar: one big figure, a small
// note, a tone and the share of a dot row for each section of the check.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/TitoliPagine.h"

namespace velto {

struct Riassunto {
    std::string valore;
    std::string nota;
    int tono = 0;        // 0 ordinary, 1 attention, 2 good
    double quota = 0;    // 0…1
    bool operator==(const Riassunto&) const = default;
};

struct DatiRiassunto {
    FaseControllo fase = FaseControllo::sezioni;
    Rifinitura rifinitura = Rifinitura::scelta;
    bool inCorso = false;                            // this section is being checked
    // Space
    std::optional<std::int64_t> discoLibero, discoTotale;
    std::int64_t byteSceltiSpazio = 0;
    // Security
    std::optional<std::vector<LivelloRiga>> righeSicurezza;   // absent: no results for the section
    int trovatiScelti = 0;
    int spostati = 0;                                         // threats the tidy-up moved into quarantine
    int nonSpostati = 0;                                      // threats the tidy-up could not move
    std::optional<int> inQuarantena;                          // entries the quarantine holds, read from it
    // Performance
    std::optional<double> cpu;                                // percent, when ready
    std::uint64_t memoriaUsata = 0, memoriaTotale = 0;
    int proposteScelte = 0;
    std::optional<double> memoriaDopo;                        // share 0…1 measured after the tidy-up
};

Riassunto riassumiSezione(Sezione s, const DatiRiassunto& d, const ScriviByte& scrivi);

}  // namespace velto
