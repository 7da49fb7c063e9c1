/*
 * Reduces the three counts of a run to one verdict, from which the colour, the closing button and
 * the title are each chosen, so that they agree with one another.
 */
#include "motore/Puntini/Verdetto.h"

#include "motore/Puntini/TestiKit.h"

namespace velto {

Verdetto verdetto(std::size_t fatti, std::size_t inParte, std::size_t falliti) {
    // With 3 done and 1 failed the run is partial; with 0 done and 2 failed it is not done.
    if (fatti == 0 && inParte == 0) return falliti == 0 ? Verdetto::niente : Verdetto::nonFatto;
    return inParte == 0 && falliti == 0 ? Verdetto::fatto : Verdetto::inParte;
}

Colore coloreVerdetto(Verdetto v, const Inchiostri& k) {
    switch (v) {
        case Verdetto::fatto: return k.verde;
        case Verdetto::inParte:
        case Verdetto::nonFatto: return k.segnale;
        // Leaving the switch lets the final return also serve a value outside the enum.
        case Verdetto::niente: break;
    }
    return k.grigio;
}

const char* titoloChiudiFine(Verdetto v) {
    return v == Verdetto::fatto || v == Verdetto::inParte ? tastoFineFatto : tastoFineChiudi;
}

const char* parolaVerdetto(Verdetto v) {
    switch (v) {
        case Verdetto::fatto: return verdettoFatto;
        case Verdetto::inParte: return verdettoInParte;
        case Verdetto::nonFatto: return verdettoNonFatto;
        case Verdetto::niente: break;
    }
    return verdettoNiente;
}

}  // namespace velto
