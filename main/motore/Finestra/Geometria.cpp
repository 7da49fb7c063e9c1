/*
 * Works out window frames from plain rectangles and keeps no state between calls. The size limit
 * computed first is what the shrinking and the zoom take as `massima`; the zoom also hands back
 * the frame to remember, which a later call needs to return to it.
 */
#include "motore/Finestra/Geometria.h"

#include <algorithm>
#include <cmath>

#include "motore/Finestra/Misure.h"

namespace velto {

using namespace misure;

// On a visible area of 1920 × 1040 the shares are 1344 and 728; with a minimum of 1080 × 780 the
// result is 1344 × 780.
Dimensione grandezzaMassima(const Rettangolo& visibile, const Dimensione& minima) {
    const double l = std::round(quotaSchermoMassima * visibile.larghezza);
    const double a = std::round(quotaSchermoMassima * visibile.altezza);
    return {std::max(l, minima.larghezza), std::max(a, minima.altezza)};
}

std::optional<Rettangolo> cornicePerMassimo(const Rettangolo& cornice, const Dimensione& massima) {
    if (cornice.larghezza <= massima.larghezza + tolleranzaTroppoGrandePunti &&
        cornice.altezza <= massima.altezza + tolleranzaTroppoGrandePunti)
        return std::nullopt;
    Rettangolo nuova = cornice;
    nuova.larghezza = std::min(cornice.larghezza, massima.larghezza);
    nuova.altezza = std::min(cornice.altezza, massima.altezza);
    return nuova;   // same left edge and, with y growing downwards, the same top edge
}

namespace {

Rettangolo centratoSu(const Rettangolo& cornice, Dimensione d) {
    const double cx = cornice.x + cornice.larghezza / 2;
    const double cy = cornice.y + cornice.altezza / 2;
    return {cx - d.larghezza / 2, cy - d.altezza / 2, d.larghezza, d.altezza};
}

// The far edge is applied last, so it wins when the frame is larger than the area: a width of 1200
// within 0…1000 gives x = -200.
Rettangolo dentroIlVisibile(Rettangolo r, const Rettangolo& visibile) {
    r.x = std::min(std::max(r.x, visibile.x), visibile.destra() - r.larghezza);
    r.y = std::min(std::max(r.y, visibile.y), visibile.basso() - r.altezza);
    return r;
}

}  // namespace

Ingrandimento ingrandimento(const Rettangolo& cornice, const Dimensione& massima, const Rettangolo& visibile,
                            const std::optional<Rettangolo>& primaDiIngrandire) {
    const bool alMassimo = std::abs(cornice.larghezza - massima.larghezza) < tolleranzaAlMassimoPunti &&
                           std::abs(cornice.altezza - massima.altezza) < tolleranzaAlMassimoPunti;
    Ingrandimento esito;
    // Going back leaves `esito.primaDiIngrandire` empty; only the zoom to the maximum fills it.
    if (alMassimo) {
        esito.meta = primaDiIngrandire ? *primaDiIngrandire
                                       : centratoSu(cornice, {larghezzaFinestraPunti, altezzaFinestraPunti});
    } else {
        esito.primaDiIngrandire = cornice;
        esito.meta = centratoSu(cornice, massima);
    }
    esito.meta = dentroIlVisibile(esito.meta, visibile);
    return esito;
}

// With a strip 1200 wide, (200, 50) is taken because the column reaches down to 132, while (300,
// 50) is not, being below 42.
bool fasciaPrende(double x, double y, double larghezzaFascia) {
    if (x < 0 || y < 0 || x > larghezzaFascia || y > altezzaFasciaPunti) return false;
    return y <= (x < larghezzaColonnaFasciaPunti ? altezzaFasciaPunti : altezzaFasciaAltrovePunti);
}

bool mostraPulsanti(bool schermoIntero, bool uscito, double xNellaFinestra, double yDallAlto) {
    return !schermoIntero && !uscito && yDallAlto < zonaPulsantiAltezzaPunti &&
           xNellaFinestra < zonaPulsantiLarghezzaPunti;
}

MascheraArrotondata mascheraArrotondata(double raggio) {
    // For a radius of 42, 64.26 rounds up to 65 and becomes 66; the 2 added to the side leaves a
    // middle to stretch.
    const double bordo = std::ceil(1.53 * raggio) + 1;
    return {2 * bordo + 2, bordo};
}

Rettangolo corniceDelPannello(const Rettangolo& schermo, const Rettangolo& visibile,
                              const std::optional<Rettangolo>& icona) {
    const double x = schermo.destra() - larghezzaPannelloPunti;
    double alto = visibile.y, basso = visibile.basso();
    // Strict comparisons: an icon without a size, or one that only touches the strip's edge, does
    // not shorten the panel.
    const bool nellaStriscia = icona && icona->larghezza > 0 && icona->altezza > 0 && icona->destra() > x &&
                               icona->x < schermo.destra() && icona->basso() > alto && icona->y < basso;
    if (nellaStriscia) {
        // The icon's centre decides: in an area from 0 to 1040, an icon at y = 10 and 24 high has
        // its centre at 22, so the panel starts at 34.
        if (icona->y + icona->altezza / 2 < visibile.y + visibile.altezza / 2) alto = std::max(alto, icona->basso());
        else basso = std::min(basso, icona->y);
    }
    return {x, alto, larghezzaPannelloPunti, std::max(0.0, basso - alto)};
}

// The near edge is applied last, so here the top-left corner wins; x = 2000 within 0…1920 becomes
// 1919, one point inside.
Rettangolo angoloInVista(const Rettangolo& cornice, const Rettangolo& visibile) {
    Rettangolo r = cornice;
    r.x = std::max(std::min(r.x, visibile.destra() - 1), visibile.x);
    r.y = std::max(std::min(r.y, visibile.basso() - 1), visibile.y);
    return r;
}

Rettangolo rettangoloPannelloContenuto(double larghezza, double altezza) {
    return {xPannelloPunti, yPannelloPunti, std::max(0.0, larghezza - xPannelloPunti - margineDestroPannelloPunti),
            std::max(0.0, altezza - yPannelloPunti - margineBassoPannelloPunti)};
}

}  // namespace velto
