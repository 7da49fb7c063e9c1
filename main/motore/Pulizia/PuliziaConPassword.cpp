/*
 * Cleans the root items through one administrator request and turns its output into log lines and
 * events. Paths become positions in the helper's lists, the request runs once, and its output
 * lines are summed per step before a final loop picks one outcome for each step. The step's
 * position in `passiRoot` ties the three stages together: it is written into the arguments, comes
 * back in the output and is looked up at the end, so no stage may renumber or drop steps.
 */
#include "motore/Pulizia/PuliziaConPassword.h"

#include <filesystem>
#include <limits>
#include <map>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/TraParentesi.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/ProgrammaRadice.h"

namespace velto {

namespace {

using Caso = VoceSpazio::Azione::Caso;

// `coda` ends the log line right after the title and brings its own separator, while `motivo` is
// the bare reason sent with the event.
void salta(const PassoPulizia& passo, const std::string& coda, const std::string& motivo, const EventoPulizia& evento,
           EsitoSpazio& esito) {
    esito.saltate.push_back(passo.voce.titolo + coda);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::saltata, passo.voce.id, motivo});
}

// After a script that stopped halfway: how many of the step's paths are
// gone (a folder to empty counts once it holds nothing).
std::size_t viaDopoLoStop(const PassoPulizia& passo) {
    // The status is read without following links, so a dangling link still counts as present, and
    // a link to a folder is not looked into. An item to empty keeps its folder, hence the second
    // test; a folder whose content cannot be read is not counted as gone.
    std::size_t via = 0;
    for (const auto& p : passo.esistenti) {
        std::error_code ec;
        const auto stato = std::filesystem::symlink_status(p, ec);
        if (!std::filesystem::exists(stato)) ++via;
        else if (passo.voce.azione.caso == Caso::svuota && std::filesystem::is_directory(stato) &&
                 std::filesystem::is_empty(p, ec) && !ec)
            ++via;
    }
    return via;
}

// What left the disk is what root read back as it deleted, never the plan's figure.
void fatta(const PassoPulizia& passo, std::int64_t byte, EsitoSpazio& esito, const EventoPulizia& evento) {
    const VoceSpazio& v = passo.voce;
    esito.rimossi += byte;
    esito.fatte.push_back(v.titolo + " · " + testoByte(byte) + (v.daPesare ? pesatoConLaPassword : "") + " · " +
                          (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") + rigaConLaPassword);
    if (v.daPesare) ricordaPuliziaCacheDiSistema(byte);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::fatta, v.id, {}});
}

// A step the stopped script did not finish: what of it went, if anything,
// without claiming that nothing was touched.
void fermataPrima(const PassoPulizia& passo, std::size_t via, const EventoPulizia& evento, EsitoSpazio& esito) {
    const VoceSpazio& v = passo.voce;
    if (via == 0) {
        salta(passo, std::string(": ") + fermataConPassword, fermataConPassword, evento, esito);
        return;
    }
    // With five paths and two gone, the counts passed are 2, 0 and 3. No bytes are added to
    // `rimossi`, because no figure was read back for this step.
    const auto tutti = static_cast<std::int64_t>(passo.esistenti.size());
    esito.inParte.push_back(v.titolo + " · " + (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") +
                            inParteDuePunti + conteggioInParte(static_cast<std::int64_t>(via), 0,
                                                               tutti - static_cast<std::int64_t>(via)) +
                            ": " + fermataConPassword);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::inParte, v.id, {}});
}

}  // namespace

namespace {

template <std::size_t N>
std::optional<std::int64_t> indiceIn(const std::array<std::string_view, N>& lista, const std::string& percorso) {
    for (std::size_t k = 0; k < N; ++k) {
        // The match is on the exact text of the path, so a trailing slash or another spelling of
        // the same place is not found.
        if (luoghi().diSistema(lista[k]).string() == percorso) return static_cast<std::int64_t>(k);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> indiceCacheDiSistema(const std::string& p) { return indiceIn(ListeAiutante::cacheDiSistema, p); }
std::optional<std::int64_t> indiceResiduoInstallazione(const std::string& p) {
    return indiceIn(ListeAiutante::residuiInstallazione, p);
}

std::optional<std::pair<std::int64_t, std::string>> inRapporti(const std::string& percorso) {
    for (std::size_t k = 0; k < ListeAiutante::cartelleRapporti.size(); ++k) {
        // The final slash keeps a sibling from matching: with folder "/r/log", "/r/log/a.txt"
        // gives "a.txt" but "/r/log-old/a.txt" gives nothing. The size test below rejects the
        // folder itself, which would leave an empty name.
        const std::string cartella = luoghi().diSistema(ListeAiutante::cartelleRapporti[k]).string() + "/";
        if (percorso.size() > cartella.size() && percorso.starts_with(cartella))
            return std::pair{static_cast<std::int64_t>(k), percorso.substr(cartella.size())};
    }
    return std::nullopt;
}

std::vector<std::string> argomentiPulizia(const std::vector<PassoPulizia>& passiRoot, std::vector<std::size_t>* fuori) {
    std::vector<std::string> argomenti;
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        // Arguments are gathered per step and joined only once every path is recognised, so a step
        // with one foreign path sends nothing. If step 2 holds the second cache and the third
        // leftover, it adds "2 cache 1 2 residui 2".
        std::vector<std::string> blocco;
        bool dellAiutante = true;
        const std::string indice = std::to_string(i);
        for (const auto& p : passiRoot[i].esistenti) {
            if (const auto k = indiceCacheDiSistema(p)) blocco.insert(blocco.end(), {indice, "cache", std::to_string(*k)});
            else if (const auto r = indiceResiduoInstallazione(p)) blocco.insert(blocco.end(), {indice, "residui", std::to_string(*r)});
            else if (const auto rapporto = inRapporti(p))
                blocco.insert(blocco.end(), {indice, "rapporto", std::to_string(rapporto->first), rapporto->second});
            else dellAiutante = false;
        }
        if (!dellAiutante) {
            if (fuori) fuori->push_back(i);
            // The skipped step still uses up its index, so the following steps keep the numbers of
            // their places in `passiRoot`.
            continue;
        }
        argomenti.insert(argomenti.end(), blocco.begin(), blocco.end());
    }
    return argomenti;
}

void ricordaPuliziaCacheDiSistema(std::int64_t byte) {
    // The record is a pair read by position, bytes first and then the time; each write replaces
    // the one before.
    ListaImpostazioni record{ValoreImpostazione{static_cast<double>(byte)},
                             ValoreImpostazione{secondiDal1970(orologio().adesso())}};
    Impostazioni::condivise().scrivi("cacheDiSistemaUltimaPulizia", ValoreImpostazione{std::move(record)});
}

void pulisciConLaPassword(const std::vector<PassoPulizia>& passiRoot, const EventoPulizia& evento, EsitoSpazio& esito,
                          const EseguiAmministratore& esegui) {
    // A step with a protected path is told as such and kept out of the
    // request, as is one the helper would not clean; the other steps still run.
    std::vector<PassoPulizia> daFare;
    std::vector<bool> protetto(passiRoot.size(), false);
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        for (const auto& p : passiRoot[i].esistenti) protetto[i] = protetto[i] || percorsoIntoccabile(p);
        daFare.push_back(passiRoot[i]);
        // Only the paths are cleared; the step stays in `daFare` as a placeholder, so index 3 in
        // the request still means `passiRoot[3]`. Without paths it adds no arguments and cannot
        // end up in `fuori`.
        if (protetto[i]) daFare.back().esistenti.clear();
    }
    std::vector<std::size_t> fuori;
    const auto argomenti = argomentiPulizia(daFare, &fuori);
    std::string uscita;
    // With nothing to ask for, the run counts as done and no password is requested. An empty
    // `esegui` means there is nobody to ask.
    const EsitoAmministratore come = argomenti.empty() ? EsitoAmministratore::fatto
                                     : esegui ? esegui(std::string(ProgrammaRadice::pulisci), argomenti, &uscita)
                                              : EsitoAmministratore::nessunoChiede;
    // Nothing ran: the password was not given, or nobody could ask for it.
    const std::string negato = motivoSenzaPassword(come);
    // What the output says of one step, summed over its lines.
    struct Letto {
        std::int64_t byte = 0;
        int fatti = 0;
        std::optional<std::string> errore;
    };
    std::map<std::int64_t, Letto> letti;
    for (const auto& r : leggiRigheRadice(uscita)) {
        Letto& l = letti[r.indice];
        // Bytes count from failed lines too, since part of a path may have gone before the error.
        // A line done with 400 bytes and a failed one with 100 give 500 bytes, one done and an
        // error, which ends as done in part. Only the first error is kept.
        l.byte += r.byte;
        if (r.fatto) ++l.fatti;
        else if (!l.errore) l.errore = r.testo;
    }
    // The order of the tests decides the reason given. Protected and foreign steps come first
    // because they were never in the request, whatever became of it. A step with no paths left is
    // done with 0 bytes even if the password was refused.
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        const PassoPulizia& passo = passiRoot[i];
        const auto letto = letti.find(static_cast<std::int64_t>(i));
        if (protetto[i]) {
            salta(passo, ": percorso protetto", "percorso protetto", evento, esito);
        } else if (std::find(fuori.begin(), fuori.end(), i) != fuori.end()) {
            // `front()` has an element here, because a step enters `fuori` only through one of its
            // paths.
            salta(passo, std::string(": ") + parteNonDellAiutante + passo.esistenti.front(), parteNonDellAiutante, evento, esito);
        } else if (passo.esistenti.empty()) {
            fatta(passo, 0, esito, evento);
        } else if (!negato.empty()) {
            salta(passo, ": " + negato + nonHoToccatoNiente, negato, evento, esito);
        } else if (letto == letti.end()) {
            // The program stopped before it reached this step: the disk tells what went.
            fermataPrima(passo, viaDopoLoStop(passo), evento, esito);
        } else if (letto->second.errore && letto->second.fatti == 0 && letto->second.byte == 0) {
            // The step counts as skipped only if no path was finished and no byte left the disk;
            // any trace of either moves it to the branch below.
            const std::string& perche = *letto->second.errore;
            salta(passo, rigaNonRiuscitaConPassword + aggiuntaTraParentesi(perche), nonRiuscitaConPassword, evento, esito);
        } else if (letto->second.errore) {
            const VoceSpazio& v = passo.voce;
            // The bytes removed before the error are gone for good, so they join the run's total
            // although the step is not whole.
            esito.rimossi += letto->second.byte;
            esito.inParte.push_back(v.titolo + " · " + testoByte(letto->second.byte) + " · " +
                                    (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") + inParteParentesi +
                                    *letto->second.errore + ")");
            if (evento) evento({EsecuzioneSpazio::Evento::Tipo::inParte, v.id, {}});
        } else {
            fatta(passo, letto->second.byte, esito, evento);
        }
    }
}

}  // namespace velto
