#include "motore/Analisi/Sorgenti/LogERapporti.h"

#include <string>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

struct LuogoLog {
    std::string titolo;       // before the count
    std::string spiegazione;
    std::string cosaPerdi;
    bool password = false;
};

void aggiungi(VociDellaCorsa& voci, const FileVecchi& trovati, const LuogoLog& luogo) {
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = "Log e rapporti di errore";
    // The count is of every old file, also of those the builder then refuses.
    r.titolo = luogo.titolo + std::to_string(trovati.percorsi.size()) + " file)";
    r.percorsi = trovati.percorsi;
    r.byte = trovati.byte;
    r.spiegazione = luogo.spiegazione;
    r.cosaPerdi = luogo.cosaPerdi;
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    r.password = luogo.password;
    voci.aggiungi(std::move(r));
}

}  // namespace

void guardaLog(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string logUtente = corsa.casa + "/Library/Logs";
    if (cartellaApribile(logUtente)) {
        const std::string rapporti = logUtente + "/DiagnosticReports";
        aggiungi(voci, fileVecchiIn(logUtente, limiti::etaLogGiorni, std::nullopt, rapporti),
                 {"Log delle app di ieri e prima (", "Diari di funzionamento delle app, utili solo per cercare guasti recenti.",
                  "Niente.", false});
        aggiungi(voci, fileVecchiIn(rapporti, limiti::etaLogGiorni),
                 {"Rapporti di crash dell'utente (", "Resoconti dei programmi che si sono chiusi da soli.",
                  "Niente (i crash di oggi restano).", false});
    }
    const Luoghi& l = luoghi();
    const std::string rapportiSistema = l.diSistema("/Library/Logs/DiagnosticReports").string();
    if (cartellaApribile(rapportiSistema))
        aggiungi(voci, fileVecchiIn(rapportiSistema, limiti::etaLogGiorni),
                 {"Rapporti di crash di sistema di ieri e prima (", "Resoconti di crash di sistema e dei servizi.",
                  "Niente.", true});
    const std::string logSistema = l.diSistema("/private/var/log").string();
    if (cartellaApribile(logSistema))
        aggiungi(voci,
                 fileVecchiIn(logSistema, limiti::etaLogArchiviatiGiorni, std::vector<std::string>{".gz", ".bz2", ".old"}),
                 {"Log di sistema archiviati (", "Vecchi diari di sistema già compressi e messi da parte.", "Niente.",
                  true});
}

}  // namespace velto
