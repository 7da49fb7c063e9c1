#pragma once
// The small text habits every security check shares: the home written as "~",
// tool output cut into lines, blanks trimmed, plain ascending order; and the
// checks' fixed sentences, kept here so that a wording change is made once.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

inline constexpr const char* notaEstensioniDiSistema =
    "Programmi che lavorano dentro il sistema a basso livello: driver, VPN, antivirus.";
inline constexpr const char* notaChiaviSsh =
    "Con queste chiavi qualcuno può entrare nel computer da un altro computer, se l'accesso remoto è acceso. Vanno "
    "bene solo se le hai messe tu.";
inline constexpr const char* motivoCopioneDaAmministratore =
    "fa girare un copione come amministratore: lo schema tipico dei malware";
inline constexpr const char* notaFirmaModificata =
    "Queste app non hanno più la firma originale dello sviluppatore. Le app modificate sono il "
    "modo più comune in cui arriva un malware sul computer: tienile solo se sai da dove vengono.";
// The system's own packages count as signed: the package manager checks their signatures at install.
inline constexpr const char* notaAppFirmate =
    "Firmate da aziende o sviluppatori registrati presso Apple, o installate dai pacchetti firmati di Debian.";
inline constexpr const char* notaAppFirmateInCasa = "App che abbiamo fatto noi e firmato sul tuo computer: è normale.";
inline constexpr const char* notaInstallazioniRecenti =
    "Quello che il sistema ha registrato: aggiornamenti e pacchetti.";
inline constexpr const char* notaEstensioniAttive = "Programmi che lavorano dentro il sistema (rete, dischi, sicurezza).";
inline constexpr const char* notaProfiliDiConfigurazione =
    "Un profilo può cambiare proxy, certificati e regole del computer. Se non l'hai messo tu o la tua azienda, "
    "toglilo.";
// Where the system has no configuration profiles (their tool is missing), the row says so instead of "nessuno".
inline constexpr const char* valoreNonEsisteQui = "non esiste qui";
inline constexpr const char* notaProfiliNonQui =
    "I profili di configurazione sono di macOS: su questo computer non ce ne sono da controllare.";
inline constexpr const char* motivoFileDiSistema = "è un file di sistema: lo protegge il sistema";
// Why a move that needed the administrator did not happen, by how the run ended.
inline constexpr const char* nonSpostatoPasswordNonData = "non si è spostato (password non data)";
inline constexpr const char* nonSpostatoNessunoChiede =
    "non si è spostato: nessun programma di questo desktop può chiedere la password di amministratore";
inline constexpr const char* nonSpostatoNonPermesso =
    "non si è spostato: questo utente non può agire come amministratore";
inline constexpr const char* nonSpostatoBloccato = "non si è spostato: il file è bloccato anche per l'amministratore";
inline constexpr const char* permessoCheComanda = "comandano il computer (accessibilità)";
inline constexpr const char* notaPermessiNonLeggibili = "Il registro dei permessi privacy non c'è o Velto non può leggerlo.";
inline constexpr const char* creatoSulComputer = "creato sul computer";
inline constexpr const char* notaSenzaSegnoDiProvenienza =
    "I file scaricati portano un segno con il sito da cui vengono, così si controllano alla prima apertura. "
    "Questi l'hanno perso: qualcosa (o qualcuno) l'ha tolto. Aprili solo se sai cosa sono.";
inline constexpr const char* titoloLoginDiTutti = "Elementi di login di tutto il computer";
inline constexpr const char* notaLoginDiTutti = "App che partono all'accesso, servizi e aiutanti registrati nel sistema.";

// Every occurrence of the home folder's path written as "~".
std::string conTilde(std::string testo);
// Cut at line feeds, empty lines dropped.
std::vector<std::string> righeNonVuote(std::string_view testo);
// Blanks and tabs removed at both ends.
std::string senzaSpaziAiLati(std::string_view testo);
// Blanks, tabs and line breaks removed at both ends.
std::string senzaSpaziEACapo(std::string_view testo);
// Plain ascending order of the text (no locale, no case folding).
std::vector<std::string> ordinate(std::vector<std::string> testi);
// The number of non-empty "/"-separated parts of a path (walk depths count from it).
int componentiDelPercorso(std::string_view percorso);
// The first `quante` entries.
std::vector<std::string> prime(const std::vector<std::string>& testi, std::size_t quante);

}  // namespace velto
