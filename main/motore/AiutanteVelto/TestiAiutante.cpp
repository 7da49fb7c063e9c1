/*
 * Builds the Italian sentences that tell the person what the helper does, why it is missing and
 * why it refused. Some depend on the current service, which is asked at each call; the others
 * depend on their arguments alone. chiama uses motivoDelRifiuto to fill the error of a refused
 * call.
 */
#include "motore/AiutanteVelto/TestiAiutante.h"

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "piattaforma/UnitaAiutante.h"

namespace velto {

// The computer's limit is tested first: where the helper cannot start at all, a missing password
// program is beside the point.
std::string motivoSenzaAiutante(bool nessunoChiede) {
    if (servizioAiutante().nonSiAccendeQui()) return serveLAiutanteNonQui;
    if (!nessunoChiede) return serveLAiutante;
    return "serve l'aiutante di sistema, e su questo desktop nessun programma può chiedere la password per accenderlo";
}

// Takes an infinitive and fits it into either sentence: "spegnerlo" gives "puoi spegnerlo tu" to a
// person who may use the helper, and "può spegnerlo un amministratore del computer" to anyone
// else.
std::string chiPuoConSudo(std::string_view infinito) {
    const std::string fa(infinito);
    return servizioAiutante().perQuestoUtente() ? "puoi " + fa + " tu" : "può " + fa + " un amministratore del computer";
}

// The argument has three states: true says the password is kept for a few minutes, false that it
// is asked at each request, and nothing, when this is not known, ties the few minutes to an active
// session.
std::string notaImpostazioniAiutante(std::optional<bool> passwordResta) {
    // Left without a full stop, because each branch continues the sentence and the return adds the
    // stop.
    std::string polkit = "Ogni lavoro chiede prima il sì di polkit, che chiede la password di amministratore";
    if (!passwordResta)
        polkit += ": in una sessione attiva, dopo la password, per qualche minuto non la chiede di nuovo a questa Velto "
                  "per le richieste dello stesso tipo, poi la chiede ancora";
    else if (*passwordResta)
        polkit += ": dopo la password, per qualche minuto non la chiede di nuovo a questa Velto per le richieste dello "
                  "stesso tipo, poi la chiede ancora";
    else
        polkit += " di nuovo a ogni richiesta: in questa sessione non la tiene";
    return "Toglie i vecchi log archiviati del sistema e i suoi rapporti di crash; spegne e riaccende i servizi di "
           "sistema, e ferma quello di un'app che disinstalli; legge quali programmi del sistema aspettano "
           "connessioni dalla rete; svuota la cache DNS di systemd-resolved; mette in quarantena i file e le app "
           "trovati in /opt e in /tmp. " + polkit + ". Non chiedono il sì di polkit solo la sua versione, il peso "
           "delle cartelle di sistema e le richieste fuori dalle sue liste, che rifiuta subito. Parte solo quando "
           "serve e si chiude dopo 10 secondi. Senza, Velto salta queste parti.";
}

std::string notaImpostazioniAiutanteNonQui(const std::string& motivo) {
    std::string n = motivo;
    // Makes the reason start a sentence, "il" becoming "Il". Only plain a to z is changed: an
    // accented first letter takes more than one byte in UTF-8 and stays as it is. The empty test
    // comes before n[0] is read.
    if (!n.empty() && n[0] >= 'a' && n[0] <= 'z') n[0] = static_cast<char>(n[0] - 'a' + 'A');
    return n + ". " + notaAiutanteNonQui;
}

// An empty text means the password is not the reason: both success and an ordinary failure end
// there, so the caller has to test for it before showing anything.
std::string motivoSenzaPassword(EsitoAmministratore come) {
    switch (come) {
        case EsitoAmministratore::passwordNonData: return std::string(motivoPasswordNonData);
        case EsitoAmministratore::passwordNonAccettata: return std::string(motivoPasswordNonAccettata);
        case EsitoAmministratore::nessunoChiede: return std::string(motivoNessunoChiedePassword);
        case EsitoAmministratore::nonPermesso: return "questo utente non può agire come amministratore";
        case EsitoAmministratore::fatto:
        case EsitoAmministratore::fallito: break;
    }
    return {};
}

// The first group of reasons concerns who is calling, the later one how polkit's question ended.
// Most of the latter add that nothing was done.
std::string motivoDelRifiuto(RifiutoAiutante rifiuto) {
    using R = RifiutoAiutante;
    switch (rifiuto) {
        case R::nonAmministratore: return "l'aiutante di sistema risponde solo agli utenti amministratori (gruppo sudo)";
        case R::nonInstallata: return "l'aiutante di sistema risponde solo a Velto installata in /opt/velto";
        case R::altroSpazio:
            return "Velto vede i file da un altro spazio (un contenitore): l'aiutante di sistema non le risponde";
        case R::tracciata: return "un programma sta tracciando Velto: l'aiutante di sistema non le risponde";
        case R::codiceAltrui:
            return "in Velto gira codice che non è dell'amministratore (una libreria o un modulo indicato "
                   "dall'ambiente): l'aiutante di sistema non le risponde";
        case R::connessioneCeduta: return "la richiesta all'aiutante di sistema è passata a un altro programma";
        case R::nonAutorizzata:
            return "il sistema non dà il permesso a questo utente, senza chiedere la password: non è stato fatto niente";
        case R::respinta: return std::string(motivoPasswordNonData) + ": la finestra della password è stata chiusa";
        case R::passwordNonAccettata: return std::string(motivoPasswordNonAccettata) + ": non è stato fatto niente";
        case R::senzaAgente: return std::string(motivoNessunoChiedePassword);
        case R::senzaPolkit:
            return "su questo computer non risponde polkit, il servizio che chiede la password di amministratore";
        case R::senzaRisposta: return "polkit non ha risposto in tempo: non è stato fatto niente";
        case R::annullata: return "annullata prima del sì del sistema: non è stato fatto niente";
        case R::lasciata: return "lasciata prima che il sistema chiedesse la password: non è stato fatto niente";
        case R::polkitFermato: return "polkit si è fermato prima di rispondere: non è stato fatto niente";
        // Falls to the general sentence below, so a refusal without a known reason still gives a
        // text that is not empty.
        case R::sconosciuto: break;
    }
    return "l'aiutante di sistema non l'ha fatto";
}

}  // namespace velto
