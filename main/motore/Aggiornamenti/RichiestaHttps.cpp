/*
 * Runs one HTTPS GET under limits taken from process-wide settings and hands back the status and
 * body. The settings sit in a replaceable holder whose factory builds the defaults; a request
 * reads whatever is current when it starts, so a replacement has to be installed before the
 * request it is meant for.
 */
#include "motore/Aggiornamenti/RichiestaHttps.h"

#include "piattaforma/ClienteHttps.h"
#include "piattaforma/Sostituibile.h"

namespace velto::Aggiornamenti {
namespace {

Sostituibile<const ReteAggiornamenti>& reti() {
    static auto* s = new Sostituibile<const ReteAggiornamenti>(
        []() -> std::shared_ptr<const ReteAggiornamenti> { return std::make_shared<ReteAggiornamenti>(); });
    return *s;
}

}  // namespace

const ReteAggiornamenti& reteAggiornamenti() { return reti().attuale(); }
void impostaReteAggiornamenti(std::shared_ptr<const ReteAggiornamenti> nuova) { reti().imposta(std::move(nuova)); }

// Every hop only to https, at most five; the transfer's wait covers them all.
std::optional<RispostaHttps> richiediHttps(const std::string& indirizzo) {
    const ReteAggiornamenti& rete = reti().attuale();
    OpzioniHttps opzioni;
    opzioni.massimoRinvii = 5;
    opzioni.massimoByte = rete.massimoByte;
    opzioni.attesaRichiestaSecondi = rete.attesaRichiestaSecondi;
    opzioni.attesaRisorsaSecondi = rete.attesaRisorsaSecondi;
    opzioni.attesaTotaleSecondi = rete.attesaRisorsaSecondi;
    opzioni.certificatiCA = rete.certificatiCA;
    opzioni.collegaA = rete.collegaA;
    EsitoHttps esito = getHttps(indirizzo, opzioni);
    // Only a transfer error becomes nothing; the status is not judged here, so the caller must
    // look at stato before using corpo.
    if (esito.errore != EsitoHttps::Errore::nessuno) return std::nullopt;
    return RispostaHttps{esito.stato, std::move(esito.corpo)};
}

}  // namespace velto::Aggiornamenti
