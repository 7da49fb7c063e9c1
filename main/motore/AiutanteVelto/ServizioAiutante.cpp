/*
 * Connects the abstract service to the platform's functions for the helper's unit, and answers
 * from it whether the helper can be used. The free functions ask whichever service is current, so
 * replacing it changes their answers as well.
 */
#include "motore/AiutanteVelto/ServizioAiutante.h"

#include "piattaforma/Luoghi.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {

Sostituibile<ServizioAiutante>& servizi() {
    static Sostituibile<ServizioAiutante> s(
        []() -> std::shared_ptr<ServizioAiutante> { return std::make_shared<ServizioDiSistema>(); });
    return s;
}

}  // namespace

bool ServizioDiSistema::inInstallazione() const { return eseguitoDaInstallazione(); }
StatoServizio ServizioDiSistema::stato() const { return statoUnitaAiutante(); }
std::optional<std::string> ServizioDiSistema::registra() { return accendiUnitaAiutante(); }
std::optional<std::string> ServizioDiSistema::registraAnnullabile(const std::atomic<bool>& annullata) {
    return accendiUnitaAiutante(&annullata);
}
bool ServizioDiSistema::risponde(std::optional<RifiutoAiutante>* rifiuto) const {
    return aiutanteRisponde(std::chrono::milliseconds(NomiServizioAiutante::attesaRispostaMillisecondi), rifiuto);
}
bool ServizioDiSistema::perQuestoUtente() const { return utenteAmministratore(); }
std::optional<std::string> ServizioDiSistema::nonSiAccendeQui() const {
    if (systemdAvviaIServizi()) return std::nullopt;
    return std::string(motivoSenzaSystemd);
}
void ServizioDiSistema::deregistra() { spegniUnitaAiutante(); }
// Runs the registration again, which brings up the password dialog; its error text is dropped.
void ServizioDiSistema::apriImpostazioni() { registra(); }

ServizioAiutante& servizioAiutante() { return servizi().attuale(); }

void impostaServizioAiutante(std::shared_ptr<ServizioAiutante> nuovo) { servizi().imposta(std::move(nuovo)); }

bool aiutantePuoPartireQui() { return !servizioAiutante().nonSiAccendeQui(); }

// Asks whether the helper could do the work here, not whether it is enabled or answers now: that
// is aiutanteDisponibile.
bool radiceDallAiutante() { return servizioAiutante().inInstallazione() && aiutantePuoPartireQui(); }

bool aiutanteDisponibile() {
    ServizioAiutante& s = servizioAiutante();
    // The order matters: the socket is tried last, and only for an installed copy with the unit
    // enabled, because that step may wait for an answer.
    return s.inInstallazione() && s.stato() == StatoServizio::abilitato && s.risponde();
}

}  // namespace velto
