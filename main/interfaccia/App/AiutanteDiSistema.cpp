/*
 * Holds the helper's approval state and the step its card shows, and passes the user's answer to
 * whoever waits for it. Both setters emit `cambiato` only on a real change, so repeating a value
 * stays silent. A waiting flow leaves its continuation in `scelta`; `scegli` and `nonOra` take it
 * out and run it.
 */
#include "interfaccia/App/AiutanteDiSistema.h"

#include "piattaforma/Luoghi.h"

namespace velto {

AiutanteDiSistema& AiutanteDiSistema::condiviso() {
    static auto* a = new AiutanteDiSistema;
    return *a;
}

void AiutanteDiSistema::impostaStato(Stato s) {
    if (s == stato_) return;
    stato_ = s;
    emit cambiato();
}

void AiutanteDiSistema::impostaFase(std::optional<FaseAiutante> f) {
    if (f == fase_) return;
    fase_ = f;
    emit cambiato();
}

void AiutanteDiSistema::aggiornaStato() {
    // Without the service's own reading a registered helper is not known: an
    // installed copy reads as not switched on, never as approved.
    impostaStato(eseguitoDaInstallazione() ? Stato::spento : Stato::soloInApplicazioni);
}

void AiutanteDiSistema::scegli(bool si) {
    if (si && fase_ != FaseAiutante::aspetta) impostaFase(FaseAiutante::aspetta);
    // Emptied before the call, so one answer resumes the flow once and the continuation may set a
    // new `scelta` of its own.
    if (auto s = std::move(scelta)) {
        scelta = nullptr;
        s(si);
    }
}

void AiutanteDiSistema::nonOra() {
    if (auto s = std::move(scelta)) {
        scelta = nullptr;
        s(false);
    } else {
        // With no flow waiting, nobody else would clear the card, so the step is dropped here.
        impostaFase(std::nullopt);
    }
}

void AiutanteDiSistema::annulla() { impostaFase(std::nullopt); }

void AiutanteDiSistema::riapriImpostazioni() {
    if (apriImpostazioniDiSistema) apriImpostazioniDiSistema();
}

void AiutanteDiSistema::finestraAperta() {
    ++finestre_;
    aggiornaStato();
}

void AiutanteDiSistema::finestraChiusa() { --finestre_; }

}  // namespace velto
