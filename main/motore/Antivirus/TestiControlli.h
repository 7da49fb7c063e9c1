#pragma once
// The small text habits every security check shares: the home written as "~",
// tool output cut into lines, blanks trimmed, plain ascending order; and the
// checks' fixed sentences, kept here so that a wording change is made once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/GruppoControllo.h"

namespace velto {

// The text a check group shows; the scan's result carries the same text.
const char* testoGruppo(GruppoControllo gruppo);
// The group whose text is [`testo`]; nothing for a text no group has.
std::optional<GruppoControllo> gruppoDaTesto(std::string_view testo);

inline constexpr const char* notaChiaviSsh =
    "Con queste chiavi qualcuno può entrare nel computer da un altro computer, se l'accesso remoto è acceso. Vanno "
    "bene solo se le hai messe tu.";
inline constexpr const char* motivoCopioneDaAmministratore =
    "fa girare un copione come amministratore: lo schema tipico dei malware";
inline constexpr const char* notaFirmaModificata =
    "Queste app non hanno più la firma originale dello sviluppatore. Le app modificate sono il "
    "modo più comune in cui arriva un malware sul computer: tienile solo se sai da dove vengono.";
// The system's own packages count as vouched for: the package manager checks their signatures at install,
// and Velto compares their files with the digests it took then.
inline constexpr const char* notaAppFirmate =
    "Installate da un pacchetto di Debian, con i file uguali alle impronte prese all'installazione, o da "
    "Flatpak.";
inline constexpr const char* notaAppFirmateInCasa = "App che abbiamo fatto noi e firmato sul tuo computer: è normale.";
inline constexpr const char* notaInstallazioniRecenti =
    "Quello che il sistema ha registrato: aggiornamenti e pacchetti.";
inline constexpr const char* notaProfiliDiConfigurazione =
    "Un profilo può cambiare proxy, certificati e regole del computer. Se non l'hai messo tu o la tua azienda, "
    "toglilo.";
inline constexpr const char* motivoFileDiSistema = "è un file di sistema: lo protegge il sistema";
// Why a move that needed the administrator did not happen, by how the run ended.
// Nobody to ask and a user who may not act as administrator take the words
// every root path uses (`motivoSenzaPassword`).
inline constexpr const char* nonSpostatoPasswordNonData = "non si è spostato (annullata, password non data)";
inline constexpr const char* nonSpostatoBloccato = "non si è spostato: il file è bloccato anche per l'amministratore";
// The administrator's script stopped before it came to the file.
inline constexpr const char* nonSpostatoInterrotto =
    "non si è spostato: lo spostamento con la password si è fermato prima di arrivarci";
inline constexpr const char* permessoCheComanda = "comandano il computer (accessibilità)";
// A file whose download left no address on it: made here, copied, or saved by a browser that writes none.
inline constexpr const char* senzaSitoDiProvenienza = "senza sito di provenienza";
inline constexpr const char* notaSenzaSegnoDiProvenienza =
    "I file scaricati portano un segno con il sito da cui vengono, così si controllano alla prima apertura. "
    "Questi l'hanno perso: qualcosa (o qualcuno) l'ha tolto. Aprili solo se sai cosa sono.";
inline constexpr const char* titoloLoginDiTutti = "App all'accesso di tutti gli utenti";
inline constexpr const char* notaLoginDiTutti = "App che partono all'accesso, servizi e aiutanti registrati nel sistema.";

// ---- Configurations ----
inline constexpr const char* titoloProfiliDiConfigurazione = "Profili di configurazione";
inline constexpr const char* notaProfiliPresenti =
    "Un profilo può cambiare impostazioni di rete e sicurezza senza che tu lo veda. I malware a volte ne "
    "installano uno.";
inline constexpr const char* titoloCertificatiAggiunti = "Certificati di fiducia aggiunti";
inline constexpr const char* notaCertificatiAggiunti =
    "Un certificato aggiunto a mano può permettere a qualcuno di leggere anche i siti protetti. Va bene solo se "
    "sai chi l'ha messo (per esempio un programma per sviluppatori).";
inline constexpr const char* titoloProxy = "Proxy";
inline constexpr const char* notaProxy =
    "Un proxy fa passare le tue connessioni da un altro computer. Alcuni malware lo accendono per spiare.";
inline constexpr const char* titoloCron = "Comandi programmati (cron)";
inline constexpr const char* notaCron =
    "Un vecchio modo per far partire comandi a orari fissi, usato anche dai malware. I file che un pacchetto ha "
    "installato e nessuno ha cambiato non sono elencati.";
// Where the user's own table of scheduled commands is read.
inline constexpr const char* luogoTabellaDellUtente = "la tua tabella (crontab -l)";
// Where a proxy is set, beside its address: "http://p:3128 · variabile https_proxy della sessione".
std::string luogoVariabileDellaSessione(const std::string& variabile);
std::string luogoVariabileNelFile(const std::string& variabile, const std::string& file);
// `schema`: "http", "https", "ftp", "socks", or "" for the setting as a whole.
std::string luogoGnome(const std::string& schema);
inline constexpr const char* luogoGnomeSenzaStrumento = "impostazioni di rete di GNOME (qui non c'è gsettings)";
std::string luogoKde(const std::string& file);
std::string luogoApt(const std::string& chiave, const std::string& file);
// A proxy that is not one address: the network is asked for one, or a script or program picks it.
inline constexpr const char* rilevamentoAutomatico = "rilevamento automatico";
std::string proxyDaConfigurazioneAutomatica(const std::string& indirizzo);
std::string proxyDaProgramma(const std::string& programma);
// A Firefox profile as a place of its certificates: "Firefox (~/.mozilla/firefox/abc.default)".
std::string luogoFirefox(const std::string& profilo);
// A check that could not read all its places: its grey row, and each such place under what it found.
inline constexpr const char* valoreLetturaIncompleta = "lettura incompleta";
inline constexpr const char* notaLetturaIncompleta =
    "Velto non ha potuto leggere i luoghi qui sotto, quindi non può dire che lì non ci sia niente. Dove ha letto "
    "non ha trovato niente da guardare.";
std::string dettaglioNonLetto(const std::string& luogo);
inline constexpr const char* titoloChiaviSsh = "Chiavi per entrare da fuori (SSH)";
inline constexpr const char* titoloFileHosts = "File hosts";
// The hosts row's count, in agreement with its number: "1 sito bloccato", "3 siti deviati".
inline constexpr const char* sitoBloccato = "sito bloccato";
inline constexpr const char* sitiBloccati = "siti bloccati";
inline constexpr const char* sitoDeviato = "sito deviato";
inline constexpr const char* sitiDeviati = "siti deviati";
inline constexpr const char* notaSitiDeviati =
    "Alcuni siti vengono mandati verso indirizzi diversi da quelli veri: è un trucco per rubare dati.";
inline constexpr const char* notaSitiBloccati =
    "Contiene una lista che blocca dei siti. Non devia nessun sito verso indirizzi falsi.";
inline constexpr const char* notaHostsPulito = "Nessun sito bloccato o deviato.";
inline constexpr const char* titoloProfiliDiSistema = "Profili di configurazione di sistema";
inline constexpr const char* titoloProgrammiInAscolto = "Programmi che aspettano connessioni da fuori";
inline constexpr const char* notaAscoltiDiTutti = "Di tutti i processi, anche di sistema.";
inline constexpr const char* notaAscoltiDellUtente =
    "Solo dei tuoi programmi (quelli di sistema si vedono con l'aiutante di sistema).";
// The listening programs are read with lsof: not installed here, or it did not end.
inline constexpr const char* valoreSenzaLsof = "manca lsof";
inline constexpr const char* notaSenzaLsof =
    "Velto legge i programmi in ascolto con lsof, che su questo computer non è installato.";
inline constexpr const char* notaLsofNonFinito = "lsof non ha finito in tempo: Velto non sa quali programmi sono in ascolto.";
inline constexpr const char* titoloShell = "File di avvio della shell";
inline constexpr const char* notaShell =
    "Righe che scaricano ed eseguono, decodificano o lanciano servizi: se non le hai scritte tu, chiedi.";

// What the blacklist says an extension does, by its category.
inline constexpr const char* etichettaMalware = "malware";
inline constexpr const char* etichettaAdware = "pubblicità invadente (adware)";
inline constexpr const char* etichettaRicercheDirottate = "dirotta le ricerche";
inline constexpr const char* etichettaSoftwareIndesiderato = "software indesiderato";
inline constexpr const char* titoloEstensioniInListaNera = "Estensioni nella lista nera";
inline constexpr const char* notaEstensioniInListaNera =
    "Tolte dal Chrome Web Store per malware, pubblicità invadente o ricerche dirottate (lista "
    "Malicious Extension Sentry). Toglile dal browser: Estensioni › Rimuovi.";
inline constexpr const char* titoloEstensioniDelBrowser = "Estensioni del browser";
inline constexpr const char* notaEstensioniDelBrowser =
    "Le estensioni leggono le pagine che apri. Tieni solo quelle che riconosci.";

// ---- Services that start by themselves and login items ----
inline constexpr const char* motivoServizioFintoDiApple =
    "si spaccia per un servizio di sistema ma sta fuori dalle cartelle di sistema: è il trucco di un malware noto";
inline constexpr const char* motivoCartellaStrana = "avvia un programma da una cartella nascosta, condivisa o temporanea";
inline constexpr const char* titoloServiziFirmati = "Da un pacchetto";
inline constexpr const char* notaServiziFirmati =
    "Programmi che partono da soli all'avvio del sistema o all'accesso: vengono da un pacchetto di Debian, con i "
    "file uguali alle impronte prese all'installazione, o da Flatpak.";
inline constexpr const char* notaServiziFuoriDaiPacchetti =
    "Partono da soli e il loro programma non viene da un pacchetto: è normale per quelli che metti tu. Se non li "
    "riconosci, spegnili da Servizi.";
// A signature that does not hold: home-made, unknown, broken, or a package's file changed since its install.
inline constexpr const char* titoloSenzaFirmaDiSviluppatore = "Firma che non torna";
inline constexpr const char* notaServiziSenzaFirma =
    "Partono da soli ma il loro programma ha una firma fatta in casa, sconosciuta o rotta, o non è più quello del "
    "suo pacchetto: non si sa con certezza da dove arrivino.";
inline constexpr const char* titoloServiziSpariti = "Puntano a un programma sparito";
inline constexpr const char* notaServiziSpariti = "Avanzi di app tolte: non fanno danni.";
inline constexpr const char* titoloTuoiStrumenti = "Tuoi strumenti";
inline constexpr const char* notaTuoiStrumenti = "Fanno parte degli strumenti che abbiamo creato insieme.";
// Who a start-up entry runs for.
inline constexpr const char* perIlTuoUtente = "il tuo utente";
inline constexpr const char* perTuttiGliUtenti = "tutti gli utenti";
inline constexpr const char* perIlSistema = "il sistema, come amministratore";
inline constexpr const char* titoloLoginTutti = "Tutti, anche di sistema e degli altri utenti";
inline constexpr const char* notaLoginSenzaFirma =
    "Partono da soli e non si sa chi li ha messi. Se non li riconosci, spegnili da Servizi in "
    "background.";
inline constexpr const char* titoloLoginMancanti = "Puntano a un programma che non c'è più";
inline constexpr const char* notaLoginMancanti = "Resti di app tolte: non fanno niente.";

// ---- Hiding places ----
// A known malware that passes itself off as two system services: a row only where some of it is found.
inline constexpr const char* regolaTracciaMalwareNoto = "Traccia di un malware noto";
inline constexpr const char* notaTracciaMalwareNoto = "file di un malware noto, che si spaccia per due servizi di sistema";
inline constexpr const char* titoloTracceMalwareNoto = "Tracce di un malware noto";
inline constexpr const char* valoreTracceTrovate = "trovate";
inline constexpr const char* notaTracceTrovate =
    "Ci sono file o processi di un malware noto, che si spaccia per due servizi di sistema.";
inline constexpr const char* titoloCartelleNascoste = "Cartelle nascoste con nomi da sistema";
inline constexpr const char* notaCartelleNascosteUsate =
    "Un servizio all'avvio usa una cartella nascosta che si spaccia per una di sistema.";
inline constexpr const char* daGuardare = "da guardare";
inline constexpr const char* notaCartelleNascosteFerme = "Hanno nomi da sistema, ma nessun servizio le usa.";
inline constexpr const char* titoloProgrammiCondivisi = "Programmi in cartelle condivise o temporanee";
// Its value: the programs found, and of them those no package installed, the
// count said once: "8 fuori dai pacchetti", "8, di cui 3 fuori dai pacchetti", "8".
std::string valoreProgrammiCondivisi(std::size_t trovati, std::size_t fuoriDaiPacchetti);
inline constexpr const char* notaNessunProgrammaCondiviso =
    "Nelle cartelle temporanee, dove chiunque può scrivere, non ci sono programmi.";
inline constexpr const char* notaProgrammiCondivisi =
    "I malware spesso si mettono nelle cartelle dove chiunque può scrivere, come quelle temporanee.";

// ---- Installations and downloads ----
inline constexpr const char* titoloInstallazioniRecenti = "Installazioni negli ultimi 30 giorni";
inline constexpr const char* titoloInstallerECopioni = "Installer e copioni degli ultimi 30 giorni";
inline constexpr const char* notaInstallerECopioni =
    "Installer, pacchetti e copioni sono i file con cui arrivano i malware, spesso travestiti da programmi veri. "
    "Aprili solo se sai da dove vengono.";
inline constexpr const char* titoloSenzaSegnoDiProvenienza = "Scaricati senza il segno di provenienza";
inline constexpr const char* titoloTemporaneeInParte = "Cartelle temporanee guardate in parte";

// `motivo`: why the service is suspicious, from the rule that fits.
std::string notaServizioSospetto(const std::string& motivo);
// A start-up entry: its label, for whom it starts, what it runs.
std::string descrizioneServizio(const std::string& label, const std::string& dove, const std::string& programma);
// The value of the shell check, from the files read or the lines to look at.
std::string valoreShell(int letti, std::size_t daGuardare);
// Below the installers: how many scripts came from the internet, when any.
std::string notaCopioniDaInternet(std::size_t copioni);
// How far the walk of the temporary folders went.
std::string notaTemporaneeInParte(std::int64_t voci, int profondita);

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
