#pragma once
// The helper's answers that reach the person (shown and written in the log),
// kept together so that a wording change is made here once.

namespace velto {

// A job that touches the running system, asked of a helper that works on a fixture root.
inline constexpr const char* soloSulSistemaVero = "solo sul sistema vero";
// The remedies and cleanings that have no meaning on this system.
inline constexpr const char* senzaCacheDNS =
    "su questo sistema systemd-resolved non è attivo: non c'è una cache DNS del sistema da svuotare";
inline constexpr const char* senzaIndiceDeiFile = "su questo sistema non c'è un indice dei file da rifare";
inline constexpr const char* residuoDelMac =
    "è una cartella che solo macOS usa per i suoi aggiornamenti: qui non è un resto d'installazione e resta dov'è";

// A put-back asked for by a user whose request did not move the item, or
// for a place that root's record does not hold, or of an entry whose record
// names no one (kept from before records named who asked).
inline constexpr const char* rimessoSoloAChiLoSposto = "non lo rimetto: l'aveva spostato la richiesta di un altro utente";
inline constexpr const char* rimessoSenzaRichiedente = "non lo rimetto: la mia scheda non dice chi l'aveva spostato";
inline constexpr const char* rimessoAltroPosto = "non lo rimetto: l'avevo spostato da un altro posto, ";
// systemd said it switched the helper on, but its socket is not there.
inline constexpr const char* presaAiutanteAssente =
    "systemd non ha aperto la presa dell'aiutante (/run/velto/aiutante.sock): l'aiutante non risponde";
// A quarantine whose item, once root held it, was not what the person chose.
inline constexpr const char* nonIlFileAnalizzato =
    "al suo posto c'era un file diverso da quello analizzato da Velto: è rimasto dov'era";

}  // namespace velto
