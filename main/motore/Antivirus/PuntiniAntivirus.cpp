#include "motore/Antivirus/PuntiniAntivirus.h"

#include <algorithm>
#include <cmath>

namespace velto {

double quotaPulsazione(double t) {
    if (!std::isfinite(t)) t = 0;
    return 0.45 + 0.55 * (0.5 + 0.5 * std::sin(5 * t));
}

Colore colorePallinoAntivirus(StatoPasso stato, double t, const Inchiostri& k) {
    switch (stato) {
        case StatoPasso::dopo: return k.vuoto;
        case StatoPasso::fatto: return k.verde;
        case StatoPasso::adesso: break;
    }
    return mescolaColori(k.segnale, k.vuoto, quotaPulsazione(t));
}

int puntiniInLarghezza(double larghezza) {
    if (!std::isfinite(larghezza) || larghezza < 0) larghezza = 0;
    const double n = std::floor((larghezza + passoAvanzamento - diametroAvanzamento) / passoAvanzamento);
    return static_cast<int>(std::clamp(n, 1.0, 1e6));
}

int puntiniAccesi(int n, double quota) {
    const double q = std::isfinite(quota) ? std::clamp(quota, 0.0, 1.0) : 0.0;
    return std::clamp(static_cast<int>(std::floor(n * q)), 0, std::max(n, 0));
}

FormaCoreInFila formaCoreInFila(double larghezza, int valori, int per, double diametro, double spazio) {
    per = std::max(per, 1);
    const double passo = diametro + spazio;
    FormaCoreInFila f;
    if (!std::isfinite(larghezza) || passo <= 0) {
        f.colonne = valoriCoreInFila * per;
    } else {
        const double adatte = std::floor((larghezza + spazio) / passo);
        const int c = static_cast<int>(std::clamp(adatte, 0.0, 1e6));
        f.colonne = std::max(c / per * per, per);
    }
    const int punti = per * std::max(valori, 0);
    f.righe = (punti + f.colonne - 1) / f.colonne;
    f.altezza = f.righe * passo - spazio;
    return f;
}

double idealeCoreInFila(int valori, int per, double diametro, double spazio) {
    const int punti = std::max(per, 1) * std::max(valori, 0);
    return std::min(valoriCoreInFila * std::max(per, 1), punti) * (diametro + spazio) - spazio;
}

double accesiDelValore(double valore, int per, bool accesi) {
    if (!accesi || !std::isfinite(valore)) return 0;
    return std::round(valore * per * 2) / 2;
}

}  // namespace velto
