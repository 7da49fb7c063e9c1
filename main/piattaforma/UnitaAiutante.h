#pragma once
// The privileged helper as the system's service manager knows it. Here the
// helper is a pair of systemd units (a socket and the service it starts):
// "enabled" means approved, units that systemd knows but that are not enabled
// wait for the approval, and units it does not know mean the helper is off.
// Approving runs the enabling as root, whose password dialog is the approval.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

enum class StatoServizio { abilitato, daApprovare, assente };

struct NomiServizioAiutante {
    static constexpr std::string_view presa = "com.zelk.velto.aiutante.socket";
    static constexpr std::string_view servizio = "com.zelk.velto.aiutante.service";
    static constexpr int attesaSystemctlMillisecondi = 5000;
    static constexpr int attesaRispostaMillisecondi = 3000;   // the version on the socket
};

// What the service manager says of the helper's socket unit.
StatoServizio statoUnitaAiutante();
// The reason `accendiUnitaAiutante` gives when no program of the desktop (no
// polkit agent) could ask for the password: asking again cannot help.
inline constexpr std::string_view motivoNessunoChiedePassword =
    "nessun programma di questo desktop può chiedere la password di amministratore";

// The reason when this computer does not start its services with systemd:
// the helper is a systemd service, so no password could switch it on.
inline constexpr std::string_view motivoSenzaSystemd =
    "questo computer non avvia i servizi con systemd, quindi qui l'aiutante di sistema non si può accendere";

// Whether this computer's services are started by systemd (its own test:
// /run/systemd/system is a folder), without which the helper's units cannot start.
bool systemdAvviaIServizi();

// The reason when the request was cancelled (Velto's «Annulla», or the
// password dialog dismissed) before the password was given: nothing of it ran.
inline constexpr std::string_view motivoPasswordNonData = "annullata, password non data";
// The reason when the prompt ended without a password polkit accepted: a
// wrong one, or a prompt closed without one, which pkexec tells alike.
inline constexpr std::string_view motivoPasswordNonAccettata =
    "password sbagliata, o richiesta della password chiusa senza darla";

// Root's switch-on that failed switches off again what it had switched on;
// its reason ends with these words.
inline constexpr std::string_view spentoDiNuovo = "; quello che si era acceso è stato spento di nuovo, e si può riprovare";

// Links the installed app's units into the system and enables them, as root;
// nothing on success, else what went wrong. `fermati`, set while the password
// is asked, cancels the request: nothing is switched on later. Set once root
// runs, it changes nothing: the answer is root's.
std::optional<std::string> accendiUnitaAiutante(const std::atomic<bool>* fermati = nullptr);
// Disables and unlinks them, as root; failures are not reported.
void spegniUnitaAiutante();

// Whether the helper answers on its socket (root's own): asked its version,
// within `attesa`. Enabled units alone do not make a helper that works. A
// helper that answers with a refusal answers: `rifiuto` receives why it does
// not serve this Velto.
bool aiutanteRisponde(std::chrono::milliseconds attesa, std::optional<RifiutoAiutante>* rifiuto = nullptr);

// Whether the user running Velto is an administrator (a member of the sudo
// group), the only users the helper serves. A hint for the words Velto
// shows: the helper judges every caller itself.
bool utenteAmministratore();

// The answer of `systemctl is-enabled` (its first line) as a service state.
StatoServizio statoDaSystemctl(std::string_view uscita);

}  // namespace velto
