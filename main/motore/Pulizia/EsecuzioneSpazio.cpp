/*
 * Runs a whole cleaning and gathers what happened in one outcome. Steps marked as skipped are told
 * first, then the steps with the user's own rights run one after another, and the root steps are
 * collected and handled together at the end, by the helper or with the password. Each stage adds
 * its lines and bytes to the same outcome and sends events, which pass through the diary before
 * they reach the caller. Free space is read before the first step and after the last, and the log
 * is written from the finished outcome.
 */
#include "motore/Pulizia/EsecuzioneSpazio.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/PuliziaConPassword.h"
#include "motore/Pulizia/LimitiPulizia.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

using Tipo = EsecuzioneSpazio::Evento::Tipo;
using Caso = VoceSpazio::Azione::Caso;

// Callers may pass an empty callback; the check is made here so that the steps need not repeat it.
void manda(const EventoPulizia& evento, Tipo tipo, const std::string& id, std::string motivo = {}) {
    if (evento) evento({tipo, id, std::move(motivo)});
}

// Writes the skip in both places at once, the outcome's list and the event, with the same reason.
void salta(const PassoPulizia& passo, const std::string& motivo, const EventoPulizia& evento, EsitoSpazio& esito) {
    esito.saltate.push_back(passo.voce.titolo + ": " + motivo);
    manda(evento, Tipo::saltata, passo.voce.id, motivo);
}

bool qualcheProtetto(const std::vector<std::string>& percorsi) {
    for (const auto& p : percorsi) {
        if (percorsoIntoccabile(p)) return true;
    }
    return false;
}

// The step with only the paths still there: a path that vanished since the
// dry run is not counted as removed, and a step left with none is skipped.
PassoPulizia ancoraPresenti(const PassoPulizia& passo) {
    // Works on a copy because the planned step is still needed: comparing the two tells a step
    // whose paths have vanished from one that had none to begin with.
    PassoPulizia ora = passo;
    std::erase_if(ora.esistenti, [](const std::string& p) {
        std::error_code e;
        // The entry itself is tested, so a link whose target is missing stays in the list and can
        // still be removed.
        return !std::filesystem::exists(std::filesystem::symlink_status(p, e));
    });
    return ora;
}

// Runs one step with the user's rights and ends it with a single closing event. A returned reason
// means skipped. Without one, the step counts as partly done if the action added a line to
// `inParte`, and as done otherwise, which is why the size of that list is noted beforehand.
void eseguiPasso(const PassoPulizia& pianificato, const EventoPulizia& evento, double minimoSecondi,
                 EsitoSpazio& esito) {
    const auto inizio = std::chrono::steady_clock::now();
    manda(evento, Tipo::comincia, pianificato.voce.id);
    const PassoPulizia passo = ancoraPresenti(pianificato);
    std::optional<std::string> motivo;
    const std::size_t giaInParte = esito.inParte.size();
    // Commands need no paths, and a step planned without paths also goes on to its action. Only
    // paths that were there at planning and are all gone now lead to this skip.
    if (passo.voce.azione.caso != Caso::comando && passo.esistenti.empty() && !pianificato.esistenti.empty()) {
        motivo = motivoNonCePiu;
        esito.saltate.push_back(passo.voce.titolo + ": " + *motivo);
    } else {
        motivo = eseguiAzione(passo, esito);
    }
    const std::chrono::duration<double> passato = std::chrono::steady_clock::now() - inizio;
    // Short steps are held until the minimum has passed, before the closing event: 0.2 s of work
    // with a minimum of 0.6 s waits about 0.4 s more.
    if (passato.count() < minimoSecondi)
        std::this_thread::sleep_for(std::chrono::duration<double>(minimoSecondi - passato.count()));
    if (motivo) manda(evento, Tipo::saltata, passo.voce.id, *motivo);
    else manda(evento, esito.inParte.size() > giaInParte ? Tipo::inParte : Tipo::fatta, passo.voce.id);
}

// Sorts the step's paths by the kind of helper call that handles them and sums the answers into
// one line. The helper is given indexes, and for reports also names, instead of the full paths.
void passoConAiutante(const PassoPulizia& passo, const EventoPulizia& evento, EsitoSpazio& esito) {
    // Zero bytes together with an error: if a call gives this back, it adds nothing and marks the
    // step as failed.
    const ByteEMessaggio predefinito{0, aiutanteNonApprovato};
    std::int64_t totale = 0;
    std::optional<std::string> errore;
    // Negative byte counts are taken as 0 and only the first error is kept, while the bytes of
    // later answers still count. Answers of 100, then -1 with error "x", then 50 with error "y"
    // give 150 and "x".
    auto conta = [&](const ByteEMessaggio& r) {
        totale += std::max<std::int64_t>(r.byte, 0);
        if (!errore && r.errore) errore = r.errore;
    };
    std::map<std::int64_t, std::vector<std::string>> rapporti;
    for (const auto& p : passo.esistenti) {
        if (const auto k = indiceCacheDiSistema(p)) {
            conta(ChiamaAiutante::svuotaCacheDiSistema(*k, predefinito, LimitiPulizia::attesaCacheSecondi));
        } else if (const auto r = indiceResiduoInstallazione(p)) {
            conta(ChiamaAiutante::cancellaResiduiInstallazione(*r, predefinito, LimitiPulizia::attesaResiduiSecondi));
        } else if (const auto rapporto = inRapporti(p)) {
            // Reports are only collected here, so that names sharing a folder index go out in a
            // single call after the loop.
            rapporti[rapporto->first].push_back(rapporto->second);
        } else if (!errore) {
            // A path that none of the three kinds recognises is not sent. It becomes the step's
            // error unless there is one already, and the remaining paths still go to the helper.
            errore = parteNonDellAiutante + p;
        }
    }
    for (const auto& [indice, nomi] : rapporti)
        conta(ChiamaAiutante::cancellaRapporti(indice, nomi, predefinito, LimitiPulizia::attesaRapportiSecondi));

    const VoceSpazio& v = passo.voce;
    // An error with nothing freed makes the step skipped; an error after some bytes were freed
    // makes it partly done. No error with 0 bytes is still done.
    if (errore && totale == 0) {
        salta(passo, *errore, evento, esito);
        return;
    }
    // What the helper says left the disk, never the estimate: an answer of 0 bytes freed nothing.
    esito.rimossi += totale;
    std::string riga = v.titolo + " · " + testoByte(totale) +
                       (v.daPesare ? " (pesato dall'aiutante)" : "") + " · " +
                       (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") + " dall'aiutante";
    if (errore) riga += inParteParentesi + *errore + ")";
    (errore ? esito.inParte : esito.fatte).push_back(riga);
    if (v.daPesare) ricordaPuliziaCacheDiSistema(totale);
    manda(evento, errore ? Tipo::inParte : Tipo::fatta, v.id);
}

// Announces every root step first, so the helper's branch below sends only closing events. Which
// branch runs is decided once for the whole group.
void faseRoot(const std::vector<PassoPulizia>& passiRoot, const EventoPulizia& evento, EsitoSpazio& esito) {
    for (const auto& p : passiRoot) manda(evento, Tipo::comincia, p.voce.id);
    if (!radiceDallAiutante()) {
        pulisciConLaPassword(passiRoot, evento, esito, [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
            return eseguiComeAmministratoreConEsito(v, a, u);
        });
        return;
    }
    // A protected path is told as such, on its own step; it never stands for "not approved".
    std::vector<const PassoPulizia*> daFare;
    for (const auto& p : passiRoot) {
        if (qualcheProtetto(p.esistenti)) salta(p, "percorso protetto", evento, esito);
        else daFare.push_back(&p);
    }
    // With only protected steps the helper is not brought up at all, so nobody is asked for
    // anything in vain.
    if (daFare.empty()) return;
    bool nessunoChiede = false;
    if (!ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede)) {
        // Nobody could ask for the password that switches the helper on: that
        // is said, not a helper the person did not approve.
        const std::string motivo = nessunoChiede ? motivoSenzaAiutante(true) : passoAiutanteNonApprovato;
        // No helper means none of the remaining steps ran, so each gets the same reason and its
        // own closing event.
        for (const auto* p : daFare) {
            esito.saltate.push_back(p->voce.titolo +
                                    (nessunoChiede ? ": " + motivo + nonHoToccatoNiente : rigaAiutanteNonApprovato));
            manda(evento, Tipo::saltata, p->voce.id, motivo);
        }
        return;
    }
    for (const auto* p : daFare) passoConAiutante(*p, evento, esito);
}

}  // namespace

// An unreadable volume gives 0, so a 0 here does not always mean a full disk.
std::int64_t spazioLiberoDati() {
    const auto volume = volumeDati();
    return volume ? volume->libero : 0;
}

namespace {

// The caller's events, each also told to the run's diary as it happens.
EventoPulizia conDiario(const std::vector<PassoPulizia>& passi, const DiarioPulizia& diario, const EventoPulizia& evento) {
    // Events carry only an id, so the titles are looked up here. If two steps share an id, the
    // first title is kept.
    std::map<std::string, std::string> titoli;
    for (const auto& p : passi) titoli.emplace(p.voce.id, p.voce.titolo);
    // The titles and the callback are held by the returned function, but the diary only by
    // reference: it must outlive the last event.
    return [titoli = std::move(titoli), &diario, evento](const EsecuzioneSpazio::Evento& e) {
        const auto t = titoli.find(e.id);
        const std::string titolo = t == titoli.end() ? e.id : t->second;
        switch (e.tipo) {
            case Tipo::comincia: diario.annota("cominciata: " + titolo); break;
            case Tipo::fatta:
            // The diary uses the same word for a partly done step as for a done one; the
            // difference is kept in the outcome and in the event passed on.
            case Tipo::inParte: diario.annota("fatta: " + titolo); break;
            case Tipo::saltata: diario.annota("SALTATA: " + titolo + (e.motivo.empty() ? "" : ": " + e.motivo)); break;
        }
        if (evento) evento(e);
    };
}

}  // namespace

EsitoSpazio eseguiPulizia(const std::vector<PassoPulizia>& passi, const std::string& origine,
                          const EventoPulizia& eventoChiesto, double minimoSecondi, const ContestoPulizia& contesto) {
    std::vector<std::string> titoli;
    for (const auto& p : passi) titoli.push_back(p.voce.titolo);
    const DiarioPulizia diario(contesto.registro, origine, titoli);
    // A caller may supply its own measure of free space; the data volume's is used otherwise.
    const auto libero = contesto.spazioLibero ? contesto.spazioLibero : spazioLiberoDati;
    EsitoSpazio esito;
    // Every event carries what the run has removed so far: the steps add to `esito` on this thread.
    const EventoPulizia evento = conDiario(passi, diario, [&esito, eventoChiesto](const EsecuzioneSpazio::Evento& e) {
        if (!eventoChiesto) return;
        // The event arrives as const, so a copy receives the running total. A step must therefore
        // add its bytes to the outcome before it sends its closing event.
        EsecuzioneSpazio::Evento conRimossi = e;
        conRimossi.rimossiFinora = esito.rimossi;
        eventoChiesto(conRimossi);
    });
    esito.prima = libero();

    for (const auto& p : soloPassiSaltati(passi)) {
        esito.saltate.push_back(p.voce.titolo + ": " + *p.salto);
        // The event of a skip without a reason gets a plain word, so the listener has some text to
        // show.
        manda(evento, Tipo::saltata, p.voce.id, p.salto->empty() ? "saltata" : *p.salto);
    }

    std::vector<PassoPulizia> passiRoot;
    for (const auto& p : scartaPassiSaltati(passi)) {
        const VoceSpazio& v = p.voce;
        // Checks the planned paths, not just those still present, and one protected path stops the
        // whole step. Commands are exempt, as they do not act through the path list.
        if (v.azione.caso != Caso::comando && qualcheProtetto(v.percorsi)) {
            salta(p, "percorso protetto", evento, esito);
            continue;
        }
        // Put aside so that the root steps are handled as one group once the user's own steps are
        // over.
        if (v.password) {
            passiRoot.push_back(p);
            continue;
        }
        // Without a checking function, steps run regardless of open programs. With one, the name
        // it returns goes into the reason.
        if (const auto n = contesto.programmaAttivo ? contesto.programmaAttivo(v.inUsoDa) : std::nullopt) {
            salta(p, *n + " sta lavorando adesso", evento, esito);
            continue;
        }
        eseguiPasso(p, evento, minimoSecondi, esito);
    }

    // A single remaining path is enough to start the root phase. With none, no helper or password
    // is sought.
    bool conPercorsi = false;
    for (const auto& p : passiRoot) conPercorsi = conPercorsi || !p.esistenti.empty();
    if (conPercorsi) {
        faseRoot(passiRoot, evento, esito);
    } else {
        // Every step ends with one event, also a root step left with no path.
        for (const auto& p : passiRoot) salta(p, motivoNonCePiu, evento, esito);
    }

    esito.dopo = libero();
    // The log is written after the second measure of free space, so it can hold both figures. If
    // writing fails, the notice can only reach the returned outcome, not the log itself.
    if (!scriviRegistroPulizia(esito, origine, contesto.registro))
        esito.saltate.push_back(registroNonScritto);
    return esito;
}

}  // namespace velto
