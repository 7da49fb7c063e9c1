#include "motore/Analisi/Sorgenti/FileUtente.h"

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/FileNonAperti.h"
#include "motore/Analisi/ValoriAnalisi.h"

namespace velto {

CorsaDelGiro corsaDelGiro(AnalisiProfonda& analisi, const Avanzamento& avanzamento) {
    CorsaDelGiro c;
    c.grado = analisi.grado;
    c.casa = analisi.casa;
    c.voci = [&analisi]() -> const std::vector<VoceSpazio>& { return analisi.voci; };
    c.aggiungi = [&analisi](Ritrovamento r) { analisi.aggiungiVoce(std::move(r)); };
    c.avvisa = [&analisi](std::string t) { analisi.avvisi.push_back(std::move(t)); };
    c.avanzamento = avanzamento;
    c.cartelleDiLavoro = cartelleDiLavoroAttive;
    if (processoFiglio()) c.improntaFoto = improntaFoto;
    return c;
}

RisultatoFileUtente giraFileUtente(AnalisiProfonda& analisi, const Avanzamento& avanzamento) {
    return giraFileUtente(corsaDelGiro(analisi, avanzamento));
}

void guardaFileGrandi(AnalisiProfonda& analisi, const RisultatoFileUtente& giro) {
    guardaFileNonAperti(analisi.casa, giro.nonAperti, analisi.voci,
                        [&analisi](Ritrovamento r) { analisi.aggiungiVoce(std::move(r)); });
}

}  // namespace velto
