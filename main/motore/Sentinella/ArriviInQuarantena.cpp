#include "motore/Sentinella/ArriviInQuarantena.h"

#include <algorithm>

#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"

namespace velto {

bool allineaAllaQuarantena(std::vector<EsitoArrivo>& arrivi, const std::vector<ElementoQuarantena>& schede) {
    bool cambiati = false;
    for (EsitoArrivo& a : arrivi) {
        if (a.inQuarantena) {
            const std::string& id = *a.inQuarantena;
            if (std::any_of(schede.begin(), schede.end(),
                            [&](const ElementoQuarantena& s) { return s.id == id && s.originale == a.percorso; }))
                continue;
            a.inQuarantena.reset();
            cambiati = true;
            // Put back by the person just now: their choice, for the very file
            // that came back. A card missing for any other reason (a row that
            // names a card that never was) lets nothing be.
            if (!RimessiDallaQuarantena::appenaRimesso(a.percorso) || !fileDellArrivoPresente(a)) continue;
            a.lasciato = true;
            a.identita = identitaSenzaSeguire(a.percorso);
            continue;
        }
        const auto scheda = std::find_if(schede.begin(), schede.end(), [&](const ElementoQuarantena& s) {
            return s.originale == a.percorso && s.data >= a.data;
        });
        if (scheda == schede.end()) continue;
        a.inQuarantena = scheda->id;
        cambiati = true;
    }
    return cambiati;
}

}  // namespace velto
