/*
 * Old logs and crash reports become items to delete outright, not to move to the Trash. guardaLog
 * visits two places of the user and two of the system, skipping those it can't open; fileVecchiIn
 * gathers the files past the age given, and aggiungi makes them an item. The system items carry
 * the password mark and take folder and age from the helper's own lists.
 */
#include "motore/Analisi/Sorgenti/LogERapporti.h"

#include <string>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// What sets one place apart from another: its texts, and whether deleting there needs the
// password.
struct LuogoLog {
    std::string titolo;       // before the count
    std::string spiegazione;
    std::string cosaPerdi;
    bool password = false;
};

// An empty search is not filtered here: it reaches the collector as an item with no paths.
void aggiungi(VociDellaCorsa& voci, const FileVecchi& trovati, const LuogoLog& luogo) {
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = gruppoLogERapporti;
    // The count is of every old file, also of those the builder then refuses.
    r.titolo = luogo.titolo + testoContaFile(trovati.percorsi.size());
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
        // The reports folder lies inside the logs folder and is passed as the one to leave out;
        // otherwise a crash report would count in both items.
        aggiungi(voci, fileVecchiIn(logUtente, limiti::etaLogGiorni, std::nullopt, rapporti),
                 {inizioTitoloLogApp, spiegaLogApp, perdiNiente, false});
        aggiungi(voci, fileVecchiIn(rapporti, limiti::etaLogGiorni),
                 {inizioTitoloCrashUtente, spiegaCrashUtente, perdiCrashUtente, false});
    }
    // The two system places are the helper's report folders: what is offered
    // there is what its rule lets root delete, from the same list.
    const Luoghi& l = luoghi();
    // The helper keeps its ages in seconds while the search takes days: 86400 becomes 1.
    const auto giorni = [](std::size_t indice) { return double(ListeAiutante::etaRapportiSecondi[indice]) / limiti::secondiGiorno; };
    const std::string rapportiSistema = l.diSistema(ListeAiutante::cartelleRapporti[0]).string();
    if (cartellaApribile(rapportiSistema))
        aggiungi(voci, fileVecchiIn(rapportiSistema, giorni(0)),
                 {inizioTitoloCrashSistema, spiegaCrashSistema, perdiNiente, true});
    // One index picks both the folder and its age, so the helper's two lists must stay in the same
    // order.
    constexpr std::size_t log = ListeAiutante::indiceLogDiSistema;
    const std::string logSistema = l.diSistema(ListeAiutante::cartelleRapporti[log]).string();
    // Here the search is narrowed to the helper's endings for archived logs, and the helper's own
    // log folder is left out.
    if (cartellaApribile(logSistema))
        aggiungi(voci,
                 fileVecchiIn(logSistema, giorni(log), ListeAiutante::finaliLogArchiviatiComeTesti(),
                              logSistema + "/" + std::string(ListeAiutante::cartellaLogAiutante)),
                 {inizioTitoloLogArchiviati, spiegaLogArchiviati, perdiNiente, true});
}

}  // namespace velto
