/*
 * Gives the cleaning title for each analysis depth. nessunaPuliziaProfonda looks for these same
 * words in the log, so a changed title would no longer match the lines already written.
 */
#include "motore/Analisi/TitoloPulizia.h"

namespace velto {

std::string_view titoloPuliziaDelGrado(GradoControllo grado) {
    switch (grado) {
        case GradoControllo::leggero: return "analisi leggera dello spazio";
        case GradoControllo::profondo: return "analisi profondissima dello spazio";
        case GradoControllo::intermedio: break;
    }
    return "analisi intermedia dello spazio";
}

std::string_view titoloPuliziaDelGrado(std::string_view grado) {
    return titoloPuliziaDelGrado(gradoDaTesto(grado).value_or(GradoControllo::intermedio));
}

}  // namespace velto
