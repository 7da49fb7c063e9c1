#include "motore/AiutanteVelto/TestiAiutante.h"

#include "piattaforma/UnitaAiutante.h"

namespace velto {

std::string motivoSenzaAiutante(bool nessunoChiede) {
    if (!nessunoChiede) return serveLAiutante;
    return "serve l'aiutante di sistema, e su questo desktop nessun programma può chiedere la password per accenderlo";
}

std::string motivoSenzaPassword(EsitoAmministratore come) {
    switch (come) {
        case EsitoAmministratore::passwordNonData: return "password non data";
        case EsitoAmministratore::nessunoChiede: return std::string(motivoNessunoChiedePassword);
        case EsitoAmministratore::nonPermesso: return "questo utente non può agire come amministratore";
        case EsitoAmministratore::fatto:
        case EsitoAmministratore::fallito: break;
    }
    return {};
}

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
        case R::nonAutorizzata: return "il sistema non ha dato il permesso (una password sbagliata, o un utente che non può)";
        case R::respinta: return std::string(motivoPasswordNonData);
        case R::senzaAgente: return std::string(motivoNessunoChiedePassword);
        case R::senzaPolkit:
            return "su questo computer non risponde polkit, il servizio che chiede la password di amministratore";
        case R::senzaRisposta: return "polkit non ha risposto in tempo alla richiesta della password";
        case R::annullata: return "annullata prima del sì del sistema: non è stato fatto niente";
        case R::lasciata: return "lasciata prima che il sistema chiedesse la password: non è stato fatto niente";
        case R::polkitFermato: return "polkit si è fermato prima di rispondere: non è stato fatto niente";
        case R::sconosciuto: break;
    }
    return "l'aiutante di sistema non l'ha fatto";
}

}  // namespace velto
