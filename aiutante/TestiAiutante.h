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

}  // namespace velto
