/*
 * Carries the page from list to confirmation, work and result, and back to the list. Searches and
 * cleanings run in the background and write their outcome in a closure handed to the interface's
 * thread. Fields are written through setters that advance the version and tell the observer, so
 * the order of the writes decides what an observer sees. A finished cleaning starts a new search
 * while its result stays on show.
 */
#include "motore/SpazzaturaAI/MotoreStatoAI.h"

#include <algorithm>
#include <utility>

#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"

namespace velto {

namespace {

std::set<std::string> consigliate(const AnalisiAI& analisi) {
    std::set<std::string> id;
    for (const auto& voce : analisi.tutteLeVoci()) {
        if (voce.consigliato) id.insert(voce.id);
    }
    return id;
}

// A plan whose steps are all discarded as skipped counts as nothing to do.
bool qualcosaDaFare(const std::vector<PassoPulizia>& passi) { return !scartaPassiSaltati(passi).empty(); }

}  // namespace

// The last-analysis source and the after-cleaning hook also stay unset here; both are tested
// before use, while `sfondo` and `principale` are called unchecked.
ServiziStatoAI ServiziStatoAI::predefiniti() {
    ServiziStatoAI s;
    s.costruisci = costruisciAnalisiAI;
    s.appAperte = nomiAppAperte;
    s.preparaPassi = [](const std::vector<VoceSpazio>& voci, const std::set<std::string>& aperte) {
        return preparaPassiPulizia(voci, aperte);
    };
    s.esegui = [](const std::vector<PassoPulizia>& passi) {
        return eseguiPulizia(passi, "Spazzatura AI", {}, limitiAI::minimoPassoPuliziaSecondi);
    };
    return s;
}

MotoreStatoAI::MotoreStatoAI(ServiziStatoAI servizi) : servizi_(std::move(servizi)) {}

// Runs after the field is written, and the version moves first, so the observer reads both new
// values.
void MotoreStatoAI::avvisa(Campo campo) {
    versione_.avanza();
    if (osservatore_) osservatore_(campo);
}

void MotoreStatoAI::impostaCerca(bool valore) {
    if (cerca_ == valore) return;
    cerca_ = valore;
    avvisa(Campo::cerca);
}

void MotoreStatoAI::impostaPulisce(bool valore) {
    if (pulisce_ == valore) return;
    pulisce_ = valore;
    avvisa(Campo::pulisce);
}

void MotoreStatoAI::impostaPasso(Passo valore) {
    if (passo_ == valore) return;
    passo_ = valore;
    avvisa(Campo::passo);
}

void MotoreStatoAI::impostaScelte(std::set<std::string> scelte) {
    if (scelte_ == scelte) return;
    scelte_ = std::move(scelte);
    avvisa(Campo::scelte);
}

// Unlike the flags and the step, this notifies on every call, even when empty replaces empty.
void MotoreStatoAI::impostaEsito(std::optional<EsitoSpazio> valore) {
    esito_ = std::move(valore);
    avvisa(Campo::esito);
}

void MotoreStatoAI::impostaProva(std::optional<ProvaPulizia> valore) {
    provaFatta_ = std::move(valore);
    avvisa(Campo::provaFatta);
}

void MotoreStatoAI::applica(AnalisiAI analisi) {
    // The recommended ids are taken before the analysis is moved away. They replace whatever the
    // user had ticked.
    auto scelte = consigliate(analisi);
    analisi_ = std::move(analisi);
    avvisa(Campo::analisi);
    impostaScelte(std::move(scelte));
}

void MotoreStatoAI::avviaRicerca() {
    if (cerca_ || pulisce_) return;
    impostaEsito(std::nullopt);
    cercaSenzaToccareEsito();
}

void MotoreStatoAI::cercaSenzaToccareEsito() {
    if (cerca_) return;
    // Raised before the work is handed over, so a second request is refused at once. The closures
    // hold `this`: the object must outlive them.
    impostaCerca(true);
    auto ultima = servizi_.ultimaAnalisiSpazio ? servizi_.ultimaAnalisiSpazio() : std::nullopt;
    servizi_.sfondo([this, ultima = std::move(ultima)] {
        auto fatta = servizi_.costruisci(ultima);
        servizi_.principale([this, fatta = std::move(fatta)]() mutable {
            // The analysis goes in before the flag drops, so whoever sees the search end finds the
            // new data.
            applica(std::move(fatta));
            impostaCerca(false);
        });
    });
}

void MotoreStatoAI::carica(AnalisiAI analisi) {
    if (pulisce_) return;
    applica(std::move(analisi));
}

std::vector<VoceSpazio> MotoreStatoAI::vociScelte() const {
    std::vector<VoceSpazio> scelte;
    if (!analisi_) return scelte;
    for (auto& voce : analisi_->tutteLeVoci()) {
        // Exclusion is checked here too, since a ticked id can belong to an excluded item.
        if (scelte_.contains(voce.id) && !voce.esclusa) scelte.push_back(std::move(voce));
    }
    return scelte;
}

void MotoreStatoAI::preparaConferma() {
    auto voci = vociScelte();
    if (voci.empty()) return;
    auto aperte = servizi_.appAperte ? servizi_.appAperte() : std::set<std::string>{};
    // The plan is stored before the step changes, so the confirmation step finds it ready; going
    // back leaves the step first and then drops the plan.
    impostaProva(ProvaPulizia{servizi_.preparaPassi(voci, aperte)});
    impostaPasso(Passo::conferma);
}

void MotoreStatoAI::tornaAllElenco() {
    impostaPasso(Passo::elenco);
    impostaProva(std::nullopt);
}

void MotoreStatoAI::togli() {
    // The work step shows only once, so a second press during it starts nothing.
    if (!provaFatta_ || passo_ != Passo::conferma || !qualcosaDaFare(provaFatta_->passi)) return;
    impostaPasso(Passo::lavoro);
    // The plan is passed as a copy, so `provaFatta_` remains until chiudiEsito clears it.
    pulisci(provaFatta_->passi);
}

void MotoreStatoAI::pulisci(std::vector<PassoPulizia> passi) {
    if (pulisce_ || !qualcosaDaFare(passi)) return;
    impostaPulisce(true);
    servizi_.sfondo([this, passi = std::move(passi)] {
        auto esito = servizi_.esegui(passi);
        servizi_.principale([this, esito = std::move(esito)]() mutable {
            // The result is written before the step that shows it. The search that follows must be
            // the one that leaves the result alone, because avviaRicerca would clear it.
            impostaEsito(std::move(esito));
            impostaPulisce(false);
            impostaPasso(Passo::fatta);
            if (servizi_.dopoPulizia) servizi_.dopoPulizia();
            cercaSenzaToccareEsito();
        });
    });
}

void MotoreStatoAI::chiudiEsito() {
    impostaPasso(Passo::elenco);
    impostaEsito(std::nullopt);
    impostaProva(std::nullopt);
}

const std::set<std::string>& nomiInterpreti() {
    // Lookups are case-sensitive, so "Python" and "python3" are separate entries.
    static const std::set<std::string> nomi{"node", "bash", "zsh", "sh", "python3", "Python", "perl", "ruby", "osascript"};
    return nomi;
}

}  // namespace velto
