#pragma once
// The fixed sentences of the login items and background services pages, kept
// together so that a wording change is made here once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

inline constexpr const char* motivoServizioConCopione =
    "fa girare un copione come amministratore: lo schema tipico dei malware";
inline constexpr const char* introServizi =
    "Programmi delle app che partono da soli e restano in sottofondo. Quelli del sistema non si toccano. "
    "Spegnerli non cancella niente: si riaccendono da qui.";
inline constexpr const char* introAccesso =
    "Le app che si aprono da sole quando accedi. Toglierle da qui non cancella niente: restano "
    "installate e le apri quando vuoi.";
inline constexpr const char* accessoSenzaPermesso =
    "Velto non ha il permesso di leggerle: controlla i permessi della cartella ~/.config/autostart.";
inline constexpr const char* didascaliaAccesso =
    "Le app che si registrano da sole, come Velto, si spengono dalle loro impostazioni.";

// The question before taking apps off the login and its outcome, in agreement
// with how many apps they name: "Non si aprirà più da sola" for one app,
// "Non si apriranno più da sole" for more.
std::string confermaTogliDallAccesso(const std::vector<std::string>& nomi);
// Beside the count of the items that open at login, the rows taken off and
// those meant for other desktops that the list shows too, so the figure and
// the rows add up: "e 1 tolta dall'accesso", "e 1 tolta dall'accesso e 2 che
// non partono su questo desktop"; nothing for none.
std::string testoTolteDallAccesso(std::size_t tolte, std::size_t altroDesktop = 0);
// What an entry meant for other desktops says on its row.
inline constexpr const char* nonParteSuQuestoDesktop = "non parte su questo desktop";
std::string fattoTolteDallAccesso(const std::vector<std::string>& nomi);
// After «Riaccendi», as the list read again shows the item: on at login, still
// off, or gone from the list.
inline constexpr const char* siApreDiNuovoAllAccesso = " si apre di nuovo all'accesso.";
inline constexpr const char* risultaAncoraSpenta = ": l'elenco riletto la dà ancora spenta";
inline constexpr const char* nonPiuNellElenco = ": non c'è più nell'elenco riletto";
// The working title while they are taken off: "La tolgo…", "Le tolgo…".
std::string titoloLeTolgo(std::size_t quante);
// The unit beside the count of services switched on, with how many of them
// run now: "servizi · 3 accesi adesso", "servizio · nessuno acceso adesso".
std::string unitaServiziAccesi(std::int64_t accesi, std::int64_t adesso);
// Beside that count, the services switched off that the list shows under
// «Spenti», so the figure and the rows add up: "e 1 spento"; nothing for none.
std::string testoServiziSpenti(std::size_t spenti);

// Before services are switched off, in agreement with how many there are: what
// stays true of them afterwards (`soli`: those nothing else starts; `aRichiesta`:
// those that a socket, D-Bus or a timer can still start), which of them the
// system's helper switches (`diSistema` of `tutti`), and which are the owner's own.
std::string fraseDopoLoSpegnimento(const std::vector<std::string>& soli, const std::vector<std::string>& aRichiesta);
std::string fraseServiziDiSistema(std::size_t diSistema, std::size_t tutti);
std::string fraseTuoiStrumenti(const std::vector<std::string>& tuoi, std::size_t tutti);
// The services that an app registers from inside (`nomi`, as every view shows
// a name), carried by `app` apps: the verb agrees with the app or apps that do it.
std::string fraseRegistratiDaDentro(const std::vector<std::string>& nomi, std::size_t app);
// After a unit is switched off, when something can still start it.
inline constexpr const char* puoAncoraPartireARichiesta =
    ", ma può ancora partire quando un programma lo chiama (socket, D-Bus o timer)";

// The groups, reasons and outcome lines of the services and login items, as the
// pages and the log show them.
inline constexpr const char* siApreAncoraAllAccesso = "si apre ancora all'accesso";
inline constexpr const char* nonSiAprePiuDaSola = "Non si apre più da sola: ";
inline constexpr const char* sezioneAppTolteDallAccesso = "App tolte dall'accesso";
inline constexpr const char* nonSiApreAncoraAllAccesso = "non si apre ancora all'accesso";
inline constexpr const char* sezioneAppRimesseAllAccesso = "App rimesse all'accesso";
inline constexpr const char* siApreDiNuovoDaSola = "Si apre di nuovo da sola: ";
inline constexpr const char* gruppoRestiDiAppTolte = "Resti di app tolte";
inline constexpr const char* gruppoIlTuoUtente = "Il tuo utente";
inline constexpr const char* gruppoIlTuoUtenteParentesi = "Il tuo utente (";
inline constexpr const char* motivoNomeDiApple =
    "si spaccia per un servizio di sistema ma sta fuori dalle cartelle di sistema: è il trucco di un malware noto";
inline constexpr const char* motivoCartellaStrana =
    "avvia un programma da una cartella nascosta, condivisa o temporanea";
inline constexpr const char* nonSiESpento = ": non si è spento";
inline constexpr const char* nonSiERiacceso = ": non si è riacceso";
inline constexpr const char* ripartePoi = ", riparte quando apri l'app o al prossimo accesso";
inline constexpr const char* sezioneServiziInBackground = "Servizi in background";
inline constexpr const char* diSistemaConLaPassword = "di sistema, con la password";
// The same service for a person who is no administrator, whom no password serves.
inline constexpr const char* diSistemaSoloAmministratori = "di sistema, solo per un amministratore";
inline constexpr const char* loRegistraLApp = "lo registra l'app";
inline constexpr const char* parteAllAccesso = "parte all'accesso";
inline constexpr const char* siAccendeQuandoServe = "si accende quando serve";
inline constexpr const char* programmaNonCePiu = "il suo programma non c'è più";
// Why a service's file was not read, after which its program is unknown.
inline constexpr const char* nonLettoOltreIlBilancio =
    "non letto: con i servizi letti prima supera quanto Velto legge in una volta";
inline constexpr const char* nonLettoTroppiValori = "non letto: ha troppi valori";
inline constexpr const char* nonLettoTroppiByte = "non letto: una volta letto diventerebbe enorme";
inline constexpr const char* nonLettoNonFile = "non letto: non è un file normale, è troppo grande o manca il permesso";
inline constexpr const char* nonLettoRotto = "non letto: è rotto";
inline constexpr const char* nonLettoAnnidato = "non letto: è annidato troppo a fondo";
inline constexpr const char* nonLettoNul = "non letto: ha un carattere nullo dentro un testo";

}  // namespace velto
