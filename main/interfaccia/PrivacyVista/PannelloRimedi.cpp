/*
 * Moves each remedy from rest to question, to work, to an outcome, and signals when a state
 * changes. A remedy with no entry in stati_ is at rest, so clearing the map resets them all. One
 * job at work blocks new questions and closing. The yes is checked in conferma; esegui starts at
 * once.
 */
#include "interfaccia/PrivacyVista/PannelloRimedi.h"

#include <optional>

#include "motore/Rimedi/DisponibilitaRimedi.h"
#include "motore/Rimedi/RimedioConAiutante.h"
#include "motore/Rimedi/TempiRimedi.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

using Caso = PannelloRimedi::Stato::Caso;

const char* PannelloRimedi::nomeRimedio(Rimedio r) {
    switch (r) {
        case Rimedio::dns: return "dns";
    }
    return "";
}

PannelloRimedi::Servizi PannelloRimedi::serviziDiSistema() {
    return {&PannelloRimedi::faiRimedio, TempiRimedi::lavoroMinimoSecondi,
            [](Rimedio r) { return motivoNonDisponibile(nomeRimedio(r)); }};
}

PannelloRimedi::Stato PannelloRimedi::faiRimedio(Rimedio) {
    // A returned reason means failure and is put into the error text; no reason means the remedy
    // was done.
    if (const auto motivo = rimedioConAiutante()) return {Caso::errore, registroNonFatto + *motivo + "."};
    return {Caso::fatto, dnsRifattoDalSistema};
}

PannelloRimedi::PannelloRimedi(Servizi servizi, QObject* genitore) : QObject(genitore), servizi_(std::move(servizi)) {}

// A job still running reads what the panel handed it: it ends first.
PannelloRimedi::~PannelloRimedi() { lavori_.aspettaTutti(); }

PannelloRimedi& PannelloRimedi::condiviso() {
    static auto* p = new PannelloRimedi;
    return *p;
}

bool PannelloRimedi::alLavoro() const {
    for (const auto& [r, s] : stati_)
        if (s.caso == Caso::lavoro) return true;
    return false;
}

PannelloRimedi::Stato PannelloRimedi::stato(Rimedio r) const {
    const auto it = stati_.find(r);
    return it == stati_.end() ? Stato{} : it->second;
}

void PannelloRimedi::impostaStato(Rimedio r, Stato s) {
    // An absent entry already reads as at rest, so the count lets a first explicit rest state be
    // stored and signalled too.
    if (stato(r) == s && stati_.count(r)) return;
    stati_[r] = std::move(s);
    emit cambiato();
}

std::optional<std::string> PannelloRimedi::nonDisponibile(Rimedio r) const {
    const auto it = mancanti_.find(r);
    return it == mancanti_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void PannelloRimedi::apri() {
    // What each remedy needs is looked for up front: one that cannot run here is never started.
    std::map<Rimedio, std::string> mancanti;
    if (servizi_.nonDisponibile)
        for (const Rimedio r : tuttiIRimedi)
            if (auto motivo = servizi_.nonDisponibile(r)) mancanti[r] = std::move(*motivo);
    // Worked out before the fields are overwritten. Reopening an open panel with no states and the
    // same reasons signals nothing.
    const bool cambia = !aperto_ || !stati_.empty() || mancanti != mancanti_;
    aperto_ = true;
    stati_.clear();
    mancanti_ = std::move(mancanti);
    if (cambia) emit cambiato();
}

void PannelloRimedi::chiudi() {
    if (alLavoro() || !aperto_) return;
    aperto_ = false;
    emit cambiato();
}

void PannelloRimedi::chiedi(Rimedio r) {
    // A finished or failed remedy can be asked for again: the question replaces its outcome.
    if (!alLavoro() && !mancanti_.contains(r)) impostaStato(r, {Caso::conferma, {}});
}

void PannelloRimedi::annulla(Rimedio r) {
    // Only a pending question is withdrawn; a running job or an outcome stays.
    if (stato(r).caso == Caso::conferma) impostaStato(r, {});
}

void PannelloRimedi::conferma(Rimedio r) {
    if (stato(r).caso != Caso::conferma || mancanti_.contains(r)) return;
    esegui(r);
}

void PannelloRimedi::esegui(Rimedio r) {
    impostaStato(r, {Caso::lavoro, {}});
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoPulisce)); });
    // The job holds its own copy of the function and the remedy, so it does not read the panel's
    // members. The outcome handler does use the panel, which is why the destructor waits for jobs.
    auto fai = servizi_.fai;
    lavoraAlmeno<Stato>(this, lavori_, servizi_.minimoSecondi, [fai, r] { return fai(r); }, [this, r](Stato s) {
        impostaStato(r, std::move(s));
        eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::strumentoPulito)); });
    });
}

}  // namespace velto
