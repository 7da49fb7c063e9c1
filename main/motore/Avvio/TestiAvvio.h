#pragma once
// The words of the start-up's own decisions as the log keeps them: why a
// restart to free memory waits, and what it decided. Kept here so that a
// wording change is made once.

#include <string>

namespace velto {

// A folder of Velto's found not the person's own at start and set aside:
// where it went (`altrove`) and how to have it back, on the alert pill and in
// the Registro; both paths as the person sees them.
inline constexpr const char* titoloCartellaMessaDaParte = "Una cartella di Velto messa da parte";
inline std::string testoCartellaMessaDaParte(const std::string& cartella, const std::string& altrove) {
    return "«" + cartella + "» non era una cartella solo tua: Velto l'ha messa da parte com'era, in «" + altrove +
           "», e ne usa una nuova. Per riaverla esci da Velto, togli la nuova e rinomina «" + altrove + "» in «" +
           cartella + "»: Velto la tiene se è tua e nessun altro può scriverci né spostarla.";
}
// A folder of Velto's refused for its way: `aperta`, a folder on the way in
// which another user can move or replace what it holds.
inline constexpr const char* titoloCartellaNonUsata = "Una cartella di Velto non usata";
inline constexpr const char* tastoHoCapito = "Ho capito";
inline std::string testoCartellaNonUsata(const std::string& cartella, const std::string& aperta) {
    return "«" + cartella + "» passa da «" + aperta +
           "», dove un altro utente può spostare o sostituire ciò che c'è: Velto non la usa e non ci scrive niente. "
           "Per riaverla togli agli altri il permesso di scrivere in «" +
           aperta + "» (o dagli il bit sticky, come a /tmp), poi riapri Velto.";
}
inline std::string rigaCartellaMessaDaParte(const std::string& cartella, const std::string& altrove) {
    return "Velto: all'avvio «" + cartella + "» non era una cartella solo tua: messa da parte in «" + altrove +
           "». Per riaverla: esci da Velto, togli la nuova e rinomina «" + altrove + "» in «" + cartella + "».";
}

// What keeps the restart waiting, named after the work under way.
inline constexpr const char* aspettaControllo = "un controllo o una pulizia";
inline constexpr const char* aspettaPannello = "un lavoro del pannello";
inline constexpr const char* aspettaTestVelocita = "il test di velocità";
inline constexpr const char* aspettaPulizia = "una pulizia";
inline constexpr const char* aspettaAppARiposo = "app messe a riposo (al riavvio si risveglierebbero)";
inline constexpr const char* aspettaAntivirus = "la scansione o la quarantena";
inline constexpr const char* aspettaServizi = "servizi da spegnere";
inline constexpr const char* aspettaDisinstalla = "una disinstallazione";
inline constexpr const char* aspettaClaude = "Claude da alleggerire";
inline constexpr const char* aspettaAccesso = "app da togliere dall'accesso";
inline constexpr const char* aspettaPrivacy = "la pulizia della privacy";
inline constexpr const char* aspettaRimedio = "un rimedio in corso";
inline constexpr const char* aspettaSpazzaturaAI = "la Spazzatura AI";
inline constexpr const char* aspettaMappa = "la mappa del disco";
inline constexpr const char* aspettaAggiornamenti = "il controllo degli aggiornamenti";
inline constexpr const char* aspettaSchedaAiutante = "la scheda dell'aiutante";
inline constexpr const char* aspettaArrivi = "un file arrivato da controllare";
inline constexpr const char* aspettaProcessoFiglio = "un processo a parte al lavoro";
inline constexpr const char* aspettaFinestrella = "una finestrella aperta";
inline constexpr const char* aspettaFinestra = "una finestra aperta";
inline constexpr const char* aspettaMouse = "il mouse sul pannello in alto dello schermo";
// The log's trace of each decision: "memoria 300 MB: non serve", "ultimo riavvio 60 s fa:
// aspetto", "non ora: una pulizia (tentativo 2)".
inline constexpr const char* tracciaMemoria = "memoria ";
inline constexpr const char* tracciaNonServe = " MB: non serve";
inline constexpr const char* tracciaUltimoRiavvio = "ultimo riavvio ";
inline constexpr const char* tracciaAspetto = " s fa: aspetto";
inline constexpr const char* tracciaNonOra = "non ora: ";
inline constexpr const char* tracciaTentativo = " (tentativo ";

}  // namespace velto
