#include "motore/Controlli/PassiVelto.h"

#include <algorithm>

#include "motore/Pulizia/PreparaPassi.h"

namespace velto {

std::vector<PassoVelto> passiVeltoDaPulizia(const std::vector<PassoPulizia>& passi) {
    std::vector<PassoVelto> righe;
    righe.reserve(passi.size());
    for (const PassoPulizia& p : passi) {
        PassoVelto r;
        r.id = p.voce.id;
        r.titolo = p.voce.titolo;
        r.valore = valorePasso(p.voce);
        if (p.salto) {
            r.stato = PassoVelto::Stato::saltato;
            r.nota = *p.salto;
        }
        righe.push_back(std::move(r));
    }
    return righe;
}

std::vector<PassoVelto> passiDellaSezione(const std::vector<PassoVelto>& passi, Sezione s) {
    std::vector<PassoVelto> fuori;
    std::copy_if(passi.begin(), passi.end(), std::back_inserter(fuori), [s](const auto& p) { return p.sezione == s; });
    return fuori;
}

std::size_t passiFiniti(const std::vector<PassoVelto>& passi) {
    return static_cast<std::size_t>(std::count_if(passi.begin(), passi.end(), [](const auto& p) {
        return p.stato == PassoVelto::Stato::fatto || p.stato == PassoVelto::Stato::saltato;
    }));
}

double ritmoPuliziaSecondi(std::size_t passiDaFare) {
    if (passiDaFare <= 12) return 0.45;
    if (passiDaFare <= 30) return 0.25;
    return 0.1;
}

}  // namespace velto
