#include "interfaccia/App/AiutanteOsservato.h"

#include "piattaforma/Luoghi.h"

namespace velto {

AiutanteOsservato& AiutanteOsservato::condiviso() {
    static auto* a = new AiutanteOsservato;
    return *a;
}

void AiutanteOsservato::impostaStato(Stato s) {
    if (s == stato_) return;
    stato_ = s;
    emit cambiato();
}

void AiutanteOsservato::impostaFase(std::optional<FaseAiutante> f) {
    if (f == fase_) return;
    fase_ = f;
    emit cambiato();
}

void AiutanteOsservato::aggiornaStato() {
    // Without the service's own reading a registered helper is not known: an
    // installed copy reads as not switched on, never as approved.
    impostaStato(eseguitoDaInstallazione() ? Stato::spento : Stato::soloInApplicazioni);
}

void AiutanteOsservato::scegli(bool si) {
    if (si && fase_ != FaseAiutante::aspetta) impostaFase(FaseAiutante::aspetta);
    if (auto s = std::move(scelta)) {
        scelta = nullptr;
        s(si);
    }
}

void AiutanteOsservato::nonOra() {
    if (auto s = std::move(scelta)) {
        scelta = nullptr;
        s(false);
    } else {
        impostaFase(std::nullopt);
    }
}

void AiutanteOsservato::annulla() { impostaFase(std::nullopt); }

void AiutanteOsservato::riapriImpostazioni() {
    if (apriImpostazioniDiSistema) apriImpostazioniDiSistema();
}

void AiutanteOsservato::finestraAperta() {
    ++finestre_;
    aggiornaStato();
}

void AiutanteOsservato::finestraChiusa() { --finestre_; }

}  // namespace velto
