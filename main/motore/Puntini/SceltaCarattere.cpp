/*
 * Turns a weight word and a point size into a font choice. From the threshold up, the size stays
 * as given and the face is named; below it, or for a size that is not finite, the system size is
 * computed instead.
 */
#include "motore/Puntini/SceltaCarattere.h"

#include <algorithm>
#include <cmath>

namespace velto {

double puntiDiSistema(double punti) {
    if (!std::isfinite(punti)) return minimoSistemaPunti;
    // Doubling before rounding gives half-point steps: 13 becomes 12.22, then 24.44, rounds to 24
    // and yields 12.
    return std::max(std::round(punti * riduzioneSistema * 2) / 2, minimoSistemaPunti);
}

SceltaCarattere scegliCarattere(std::string_view parola, double punti) {
    SceltaCarattere s;
    if (std::isfinite(punti) && punti >= sogliaFacciaPropriaPunti) {
        s.proprio = true;
        s.faccia = "Jost-" + std::string(parola);
        s.punti = punti;
        s.peso = parola == "Bold" ? PesoCarattere::grassetto
                 : parola == "Semi" ? PesoCarattere::semi
                 : parola == "Medium" ? PesoCarattere::medio
                                      : PesoCarattere::regolare;
        return s;
    }
    s.punti = puntiDiSistema(punti);
    // "Medium" has no case here, so below the threshold it comes out regular.
    s.peso = parola == "Bold" ? PesoCarattere::grassetto
             : parola == "Semi" ? PesoCarattere::semi
                                : PesoCarattere::regolare;
    return s;
}

}  // namespace velto
