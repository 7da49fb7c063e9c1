#pragma once
// The words of the system helper's card and of its settings note, kept
// together so that a wording change is made here once. Switching the helper on
// is the administrator prompt; afterwards each request of the helper needs
// polkit's yes, which asks the password and keeps it a few minutes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/Amministratore.h"
#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

inline constexpr const char* titoloSpiegaAiutante = "Le parti di sistema, con la password di amministratore.";
inline constexpr const char* titoloAspettaAiutante = "Scrivi la password di amministratore.";
// What root does on this system, as its lists hold it: the archived logs and
// crash reports it deletes, the services it switches, the ports it reads,
// the DNS cache it empties, the places it quarantines from. No app's
// leftovers (on this system they lie in the person's home) and no tree of
// the system.
inline constexpr const char* paragrafoSpiegaAiutante =
    "Alcune pulizie e controlli toccano parti del sistema: i vecchi log archiviati e i rapporti di crash del "
    "sistema, i servizi di sistema (spegnerli, riaccenderli, fermare quello di un'app che disinstalli), quali "
    "programmi del sistema aspettano connessioni dalla rete, la cache DNS di systemd-resolved e la quarantena dei "
    "file e delle app trovati in /opt e in /tmp che solo l'amministratore può spostare. Velto le affida a un piccolo "
    "aiutante di sistema, che fa un lavoro solo dopo il sì del sistema.";
inline constexpr std::array<const char*, 3> puntiAiutante{
    "Parte solo quando serve e si chiude dopo 10 secondi: a riposo non pesa niente.",
    "Fa solo questi lavori, con cartelle e nomi controllati. Niente comandi liberi.",
    "Ogni lavoro chiede prima il sì di polkit, il servizio del sistema che chiede la password di amministratore; "
    "non lo chiedono solo la sua versione, il peso delle cartelle di sistema e le richieste fuori dalle sue liste, "
    "che rifiuta subito. In una sessione attiva, dopo la password, per qualche minuto non la chiede di nuovo a "
    "questa Velto per le richieste dello stesso tipo; poi la chiede ancora.",
};
// The card where the helper cannot start on this computer: the reason
// first, what Velto does without it, and only the way back.
inline constexpr const char* titoloAiutanteNonQui = "Qui l'aiutante di sistema non si può accendere.";
// Why, under that title, when systemd does not start this computer's services.
inline constexpr const char* paragrafoSenzaSystemd =
    "Questo computer non avvia i servizi con systemd, e l'aiutante di sistema è un servizio di systemd: nessuna "
    "password lo accende.";
inline constexpr const char* notaAiutanteNonQui =
    "Senza l'aiutante, la quarantena, la pulizia dei log e dei rapporti di crash del sistema e la disinstallazione "
    "chiedono la password di amministratore ogni volta, dalla finestra del sistema; le altre parti di sistema Velto "
    "le salta e te lo dice.";
inline constexpr const char* notaSpiegaAiutante =
    "Dopo «Approva» il sistema ti chiede la password di amministratore per accendere l'aiutante. Lo togli quando "
    "vuoi da Impostazioni di Velto. Senza, Velto salta le parti di sistema e te lo dice.";
// The card while polkit asks the password for a request of the helper.
inline constexpr const char* paragrafoPasswordRichiesta =
    "Il sistema ti chiede la password di amministratore per ciò che hai chiesto a Velto: scrivila nella sua "
    "finestra. L'aiutante di sistema lo fa solo dopo il sì del sistema.";
// What polkit said it will do with this password: keep it a few minutes for
// this Velto (then ask again), or ask it at every request.
inline constexpr const char* notaPasswordResta =
    "Dopo la password, per qualche minuto il sistema non la chiede di nuovo a questa Velto per le richieste dello "
    "stesso tipo; poi la chiede ancora.";
inline constexpr const char* notaPasswordOgniVolta =
    "Il sistema non la tiene: la chiede di nuovo a ogni richiesta.";
inline constexpr const char* paragrafoAspettaAiutante =
    "Il sistema ti chiede la password di amministratore per accendere l'aiutante di Velto: scrivila nella sua "
    "finestra. Velto continua da sola appena è acceso.";
// The waiting card when switching on failed: its title, then the reason.
inline constexpr const char* titoloAiutanteNonAcceso = "L'aiutante non si è acceso.";
inline constexpr const char* aiutanteNonAcceso = "Il motivo: ";
// The waiting card when no program of the desktop could ask for the password:
// there is no button to ask again, only what the person can do.
inline constexpr const char* notaNessunoChiedePassword =
    "Su questo desktop manca il programma che chiede la password di amministratore (l'agente di polkit), "
    "quindi da Velto l'aiutante non si accende: chiedere di nuovo non servirebbe. Puoi avviare l'agente del tuo "
    "desktop e riprovare da Impostazioni di Velto, oppure fare a mano dal Terminale, con sudo, ciò che serve: "
    "dove può, Velto ti scrive il comando.";
// The button that asks the password again: the administrator prompt is what opens.
inline constexpr const char* tastoRichiediPassword = "Richiedi la password";
// The setting that switches it on: one password, once, instead of one at every system part.
inline constexpr const char* rigaAiutanteDiSistema = "Aiutante di sistema";
// The settings' note under the helper's row. `passwordResta`: what polkit
// said of the last password it asked for this Velto (kept a few minutes, or
// asked at every request); nothing before it asked one.
std::string notaImpostazioniAiutante(std::optional<bool> passwordResta);
// The same note where the helper cannot start on this computer, for `motivo`.
std::string notaImpostazioniAiutanteNonQui(const std::string& motivo);
// The same row for a user who is not an administrator: the helper serves
// administrators only, and Velto works without it.
inline constexpr const char* statoSoloAmministratori = "solo amministratori";
inline constexpr const char* notaAiutanteSoloAmministratori =
    "Solo un amministratore (un utente del gruppo sudo) può accendere l'aiutante di sistema, e l'aiutante risponde "
    "solo agli amministratori. Senza, Velto fa ciò che il tuo utente può fare e salta le parti di sistema: "
    "dove ne lascia una, te lo dice.";
// The settings' note when the helper answers this Velto with a refusal.
inline constexpr const char* notaAiutanteRifiuta = "L'aiutante è acceso, ma non risponde a questa Velto: ";

// What callers pass when the helper cannot be used.
// Why a system part was left where the helper cannot start on this computer.
inline constexpr const char* serveLAiutanteNonQui =
    "serve l'aiutante di sistema, che qui non si può accendere: questo computer non avvia i servizi con systemd";
// Why a system part was left: the helper it needs is not switched on.
inline constexpr const char* serveLAiutante = "serve l'aiutante di sistema (Impostazioni di Velto)";
// The same, by why the helper is off: `nessunoChiede` when no program of this
// desktop could ask for the password that switches it on (no polkit agent),
// which asking again cannot mend.
std::string motivoSenzaAiutante(bool nessunoChiede);
// Why work that needed the administrator's password was not done, by how the
// asking ended: a dismissed dialog, nobody there to ask, a user who may not
// act as administrator. Every path that asks for root says it in these words.
// Empty for `fatto` and `fallito`: the work ran, and what it did is read from
// the system, never from these words.
std::string motivoSenzaPassword(EsitoAmministratore come);
// The words before a command the person may paste in the Terminal: every text
// that gives one ends with them and the command (see `comandoDaIncollare`).
inline constexpr const char* primaDelComando = "dal Terminale: ";
// Who can run a command that goes through sudo: the person, when the group
// database makes them an administrator, else an administrator of the
// computer. `infinito` is what they do: "puoi farlo tu", "può farlo un
// amministratore del computer".
std::string chiPuoConSudo(std::string_view infinito);
inline const std::string aiutanteNonApprovato = "l'aiutante di sistema non è approvato";
// Why the helper did not do a request, in Velto's words: the reason travels
// into every sentence that tells the person what was not done.
std::string motivoDelRifiuto(RifiutoAiutante rifiuto);
// What the system log and Velto's log keep of the helper being switched on or off.
inline constexpr const char* aiutanteNonRegistrato = "Velto: aiutante non registrato subito (";
inline constexpr const char* serveLApprovazione = "); serve l'approvazione in Impostazioni";
inline constexpr const char* aiutanteToltoDaImpostazioni = "aiutante di sistema tolto da Impostazioni";
// «Annulla» came after the password: root went on, and this is what it did.
inline constexpr const char* annullaDopoLaPassword = "«Annulla» dopo la password: l'aiutante di sistema è andato avanti";
inline constexpr const char* aiutanteAcceso = "acceso";

}  // namespace velto
