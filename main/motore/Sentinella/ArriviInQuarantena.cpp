#include "motore/Sentinella/ArriviInQuarantena.h"

#include <algorithm>

#include "motore/Sentinella/TestiPaginaSentinella.h"

namespace velto {

bool allineaAllaQuarantena(std::vector<EsitoArrivo>& arrivi, const std::vector<ElementoQuarantena>& schede) {
    bool cambiati = false;
    for (EsitoArrivo& a : arrivi) {
        if (a.inQuarantena) {
            const std::string& id = *a.inQuarantena;
            if (std::any_of(schede.begin(), schede.end(), [&](const ElementoQuarantena& s) { return s.id == id; }))
                continue;
            a.inQuarantena.reset();
            if (fileDellArrivoPresente(a)) a.lasciato = true;
            cambiati = true;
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
