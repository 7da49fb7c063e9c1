#include "motore/Analisi/SorgentiAnalisi.h"

#include "motore/Analisi/Sorgenti/SorgentiCache.h"
#include "motore/Analisi/Sorgenti/AppInutilizzate.h"
#include "motore/Analisi/Sorgenti/AvanziInstallazioni.h"
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"
#include "motore/Analisi/Sorgenti/CopieICloud.h"
#include "motore/Analisi/Sorgenti/FileUtente.h"
#include "motore/Analisi/Sorgenti/LogERapporti.h"
#include "motore/Analisi/Sorgenti/MediaChat.h"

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
        s.guardaCacheDiSistema = guardaCacheDiSistema;
        s.guardaLog = guardaLog;
        s.guardaAvanziInstallazioni = guardaAvanziInstallazioni;
        s.guardaCestiniEBackup = guardaCestiniEBackup;
        s.guardaChat = guardaChat;
        s.guardaICloud = guardaICloud;
        s.guardaAppInutilizzate = guardaAppInutilizzate;
        s.giraFileUtente = [](AnalisiProfonda& a, const Avanzamento& av) { return giraFileUtente(a, av); };
        s.guardaFileGrandi = [](AnalisiProfonda& a, const RisultatoFileUtente& g) { guardaFileGrandi(a, g); };
        return s;
    }();
    return tabella;
}

}  // namespace velto
