/*
 * Binds every analysis source to one table whose entries take the whole TabelleCorsa and pass on
 * only the parts each source needs. The cache scans share cacheViste, which guardaCacheServizi
 * also receives, so the scans have to run before it. percorriCasa leaves its findings in the run's
 * giro and its weights in contesto; giraFileUtente later consumes those findings, and its result
 * feeds guardaFileGrandi.
 */
#include "motore/Analisi/SorgentiAnalisi.h"

#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/SorgentiCache.h"
#include "motore/Analisi/Sorgenti/AppClaude.h"
#include "motore/Analisi/Sorgenti/AppInutilizzate.h"
#include "motore/Analisi/Sorgenti/CacheStrumenti.h"
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"
#include "motore/Analisi/Sorgenti/FileUtente.h"
#include "motore/Analisi/Sorgenti/LogERapporti.h"
#include "piattaforma/Luoghi.h"

namespace velto {

// Each source joins the analysis here, by filling its entry with the run's
// tables that its signature names; the driver needs no other change.
const SorgentiAnalisi& sorgentiAnalisi() {
    // Built once, on the first call. The lambdas capture nothing, so the table holds no state of a
    // run and the same one serves every run.
    static const SorgentiAnalisi tabella = [] {
        using A = TabelleCorsa;
        SorgentiAnalisi s;
        s.guardaCacheUtente = [](A& a) { guardaCacheUtente(a.contesto, a.app, a.cacheViste, a.voci); };
        s.guardaSupportoApp = [](A& a) { guardaSupportoApp(a.contesto, a.app, a.voci); };
        s.guardaContenitori = [](A& a) { guardaContenitori(a.contesto, a.app, a.cacheViste); };
        s.guardaCacheCompilatori = [](A& a) { guardaCacheCompilatori(a.app, a.cacheViste, a.voci); };
        s.guardaCacheServizi = [](A& a) { guardaCacheServizi(a.contesto, a.cacheViste, a.voci); };
        s.guardaLog = [](A& a) { guardaLog(a.contesto, a.voci); };
        s.guardaCestiniEBackup = [](A& a) { guardaCestiniEBackup(a.contesto, a.voci); };
        s.guardaAppClaude = [](A& a) { guardaAppClaude(a.contesto, a.voci); };
        s.guardaCacheStrumenti = [](A& a) { guardaCacheStrumenti(a.contesto, a.app, a.voci); };
        s.guardaAppInutilizzate = [](A& a) { guardaAppInutilizzate(a.contesto, a.app, a.voci); };
        s.percorriCasa = [](A& a, const Avanzamento& av, const std::vector<std::string>& pesate) {
            RegoleGiroCasa regole;
            regole.radiciPesate = pesate;
            luoghiDegliStrumenti(a.contesto.casa, regole.dichiarati, regole.conFigliPesati);
            // The Trash lies inside ~/.local: weighed on its own too, for its row.
            regole.dichiarati.insert(luoghi().cestino().string());
            a.giro = std::make_shared<TabelleGiro>(
                percorriFileUtente(corsaDelGiro(a.contesto, a.voci, av), std::move(regole)));
            // Copied rather than moved or referenced: giraFileUtente later takes the walk's tables
            // away, while the context must still have the weights.
            a.contesto.pesiDelGiro = a.giro->pesiDelGiro;
        };
        s.giraFileUtente = [](A& a, const Avanzamento& av) {
            // Without a stored walk the tour uses the overload that receives no tables, so this
            // entry also works when percorriCasa was not called.
            if (!a.giro) return giraFileUtente(a.contesto, a.voci, av);
            TabelleGiro t = std::move(*a.giro);
            // The tables have just been moved out, so the pointer is cleared; a second call then
            // takes the branch above instead of reading emptied tables.
            a.giro.reset();
            return giraFileUtente(corsaDelGiro(a.contesto, a.voci, av), std::move(t));
        };
        s.guardaFileGrandi = [](A& a, const RisultatoFileUtente& g) { guardaFileGrandi(a.contesto, g, a.voci); };
        return s;
    }();
    return tabella;
}

}  // namespace velto
