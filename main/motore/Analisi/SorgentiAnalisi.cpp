#include "motore/Analisi/SorgentiAnalisi.h"

#include "motore/Analisi/Sorgenti/SorgentiCache.h"

namespace velto {

// Each source joins the analysis here, by filling its entry; the driver needs
// no other change.
const SorgentiAnalisi& sorgentiAnalisi() {
    static const SorgentiAnalisi tabella = [] {
        SorgentiAnalisi s;
        s.guardaCacheUtente = guardaCacheUtente;
        s.guardaSupportoApp = guardaSupportoApp;
        s.guardaContenitori = guardaContenitori;
        s.guardaCacheCompilatori = guardaCacheCompilatori;
        s.guardaCacheServizi = guardaCacheServizi;
        return s;
    }();
    return tabella;
}

}  // namespace velto
