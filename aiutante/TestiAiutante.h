#pragma once
// The helper's answers that reach the person (shown and written in the log),
// kept together so that a wording change is made here once.
#include <string_view>

#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

// A job that touches the running system, asked of a helper that works on a fixture root.
inline constexpr const char* soloSulSistemaVero = "solo sul sistema vero";
// The remedies and cleanings that have no meaning on this system.
inline constexpr const char* senzaCacheDNS =
    "su questo sistema systemd-resolved non è attivo: non c'è una cache DNS del sistema da svuotare";
inline constexpr const char* senzaIndiceDeiFile = "su questo sistema non c'è un indice dei file da rifare";
inline constexpr const char* senzaRicevute = "su questo sistema non ci sono ricevute d'installazione da dimenticare";
// A service root switched off that the manager still says is running.
inline constexpr const char* servizioAncoraAcceso = "il gestore dei servizi lo dice ancora acceso";
inline constexpr const char* senzaResiduiInstallazione =
    "su questo sistema non ci sono resti d'installazione del sistema da togliere";
// An uninstalled app's leftover root was asked to take, judged by its path.
inline constexpr const char* restoNonValido = "percorso non valido";
inline constexpr const char* restoFuoriDallaLista = "fuori dalla lista";
inline constexpr const char* restoCartellaDellaLista = "è la cartella della lista";

// A put-back asked for by a user whose request did not move the item, or
// for a place that root's record does not hold, or of an entry whose record
// names no one (kept from before records named who asked).
inline constexpr const char* rimessoSoloAChiLoSposto =
    "l'aveva spostato la richiesta di un altro utente, e torna solo a chi l'ha chiesto";
inline constexpr const char* rimessoAltroPosto = "l'aiutante di sistema l'aveva preso da un altro posto, ";
// systemd said it switched the helper on, but its socket is not there.
inline constexpr const char* presaAiutanteAssente =
    "systemd non ha aperto la presa dell'aiutante (/run/velto/aiutante.sock): l'aiutante non risponde";
// An app to move whose tree Velto did not read: root has nothing to check it against.
inline constexpr const char* cartellaSenzaImpronta =
    "è una cartella e la richiesta non dice che cosa conteneva quando Velto l'ha vista: resta dov'è";
// A quarantine whose item, once root held it, was not what the person chose.
inline constexpr const char* nonIlFileAnalizzato =
    "al suo posto c'era altro da ciò che Velto aveva analizzato: è rimasto dov'era";

// A request refused by its text alone, before anything is looked at.
inline constexpr const char* richiestaTroppoLunga = "richiesta troppo lunga";
inline constexpr const char* improntaNonValida = "impronta non valida";

// Why a request was not done, as the helper's log says it (the person reads
// Velto's own words for it).
inline std::string_view motivoRifiutoNelRegistro(RifiutoAiutante rifiuto) {
    using R = RifiutoAiutante;
    switch (rifiuto) {
        case R::nonAmministratore: return "non è un utente amministratore";
        case R::nonInstallata: return "non è la Velto installata";
        case R::altroSpazio: return "vede un altro spazio di montaggi";
        case R::tracciata: return "un programma la sta tracciando";
        case R::codiceAltrui: return "vi gira codice che non è di root";
        case R::connessioneCeduta: return "la connessione è passata a un altro programma";
        case R::nonAutorizzata: return "polkit non l'ha permesso, senza chiedere la password";
        case R::respinta: return "la richiesta della password è stata annullata";
        case R::passwordNonAccettata: return "password sbagliata, o richiesta della password chiusa senza darla";
        case R::senzaAgente: return "nessun agente di polkit può chiedere la password";
        case R::senzaPolkit: return "polkit non c'è";
        case R::senzaRisposta: return "polkit non ha risposto in tempo";
        case R::annullata: return "annullata mentre si chiedeva la password";
        case R::lasciata: return "lasciata prima che si chiedesse la password";
        case R::polkitFermato: return "polkit si è fermato prima di rispondere";
        case R::sconosciuto: break;
    }
    return "rifiutata";
}

}  // namespace velto
