/*
 * Fits the run's context to the tour and to the large-file source. giraFileUtente must run first,
 * because guardaFileGrandi judges the list it returns, which only a deep run fills.
 */
#include "motore/Analisi/Sorgenti/FileUtente.h"

#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/FileNonAperti.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "piattaforma/Luoghi.h"

namespace velto {

CorsaDelGiro corsaDelGiro(const ContestoCorsa& contesto, VociDellaCorsa& voci, const Avanzamento& avanzamento) {
    CorsaDelGiro c;
    c.grado = contesto.grado;
    c.casa = contesto.casa;
    // Only the address is kept, so `voci` must outlive the returned value.
    c.voci = &voci;
    c.avanzamento = avanzamento;
    c.cartelleDiLavoro = cartelleDiLavoroAttive;
    // Left empty otherwise, and the tour skips similar photos when it is empty.
    if (processoFiglio()) c.improntaFoto = improntaFoto;
    c.fileImpronteFoto = luoghi().cacheApp() / "impronte-foto.bin";
    c.fileImpronteDoppioni = luoghi().cacheApp() / "impronte-doppioni.bin";
    return c;
}

RisultatoFileUtente giraFileUtente(const ContestoCorsa& contesto, VociDellaCorsa& voci,
                                   const Avanzamento& avanzamento) {
    return giraFileUtente(corsaDelGiro(contesto, voci, avanzamento));
}

void guardaFileGrandi(const ContestoCorsa& contesto, const RisultatoFileUtente& giro, VociDellaCorsa& voci) {
    guardaFileNonAperti(contesto.casa, giro.nonAperti, voci);
}

}  // namespace velto
