#pragma once
// The words of a scan: its steps as the progress line shows them, the rows
// it adds of its own (archives, hashes asked on the network, files read in
// part), the names of the places where files are found, the one-line status
// of the result and its line in the log; kept here so that a wording change
// is made once.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Antivirus/CompletezzaScansione.h"
#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// ---- The steps (the parent tells them apart by how they begin) ----
inline constexpr const char* passoCercoIFile = "Cerco i file da controllare";
inline constexpr const char* passoControlloIFile = "Controllo i file";
inline constexpr const char* passoChiedoLeImpronteARischio = "Chiedo le impronte dei programmi a rischio a Team Cymru";
inline constexpr const char* passoChiedoLeImpronte = "Chiedo le impronte dei programmi a Team Cymru";
inline constexpr const char* passoImpronteSpente = "Impronte in rete: spente";
inline constexpr const char* passoControlloLeFirme = "Controllo le firme delle app";
inline constexpr const char* passoControlloTutteLeFirme = "Controllo le firme di tutte le app";
inline constexpr const char* passoGuardoIServizi = "Guardo i servizi all'avvio, i nascondigli e le configurazioni";
inline constexpr const char* passoFatto = "Fatto";
inline constexpr const char* passoGuardoLInizio = "Guardo l'inizio dei file";
inline constexpr const char* passoCercoInTuttoIlDisco = "Cerco i file in tutto il disco";
inline constexpr const char* passoLeggoILogin = "Leggo le app che si aprono all'accesso";
inline constexpr const char* passoLeggoILoginDiSistema = "Leggo le app che si aprono all'accesso di ogni utente";
inline constexpr const char* passoGuardoChiSiInstalla = "Guardo chi si installa";
inline constexpr const char* passoGuardoInstallazioniEPermessi = "Guardo chi si installa e i permessi";
std::string passoGuardoDentroGliArchivi(std::size_t archivi);

// ---- Archives ----
inline constexpr const char* erroreArchivioNonLeggibile = "archivio non leggibile";
inline constexpr const char* titoloDentroGliArchivi = "Dentro gli archivi scaricati";
inline constexpr const char* notaDentroGliArchivi =
    "Zip, 7z, rar, tar e pacchetti in Download e sulla Scrivania, guardati dentro senza estrarli.";
std::string valoreDentroGliArchivi(std::size_t conMalware, int aperti);
// When the reading of archives could not be closed in its sandbox.
inline constexpr const char* valoreArchiviNonAperti = "non aperti";
inline constexpr const char* notaArchiviNonAperti =
    "Velto non ha potuto chiudere la lettura degli archivi nella sua gabbia di sicurezza: per prudenza non li ha aperti, "
    "quindi quello che c'è dentro non è stato controllato.";
std::string dettaglioArchiviGuardati(int archivi, int voci);
std::string dettaglioArchiviCifrati(const std::string& nomi);
std::string dettaglioArchiviInParte(int parziali);
std::string dettaglioArchiviIlleggibili(int illeggibili);

// ---- Files read in part ----
inline constexpr const char* titoloFileInParte = "File controllati solo in parte";
std::string notaFileInParte(int secondi);
// Files the downloaded rules did not finish on in their `secondi` each, the installed ones having read them whole.
inline constexpr const char* titoloScaricateNonFinite = "File su cui le regole scaricate non hanno finito";
std::string notaScaricateNonFiniteSuiFile(int secondi);
inline constexpr const char* titoloFileNonLetti = "File che non ho potuto leggere";
inline constexpr const char* notaFileNonLetti =
    "Le regole non hanno potuto leggere questi file (manca il permesso o non si lasciano aprire): non sono stati "
    "controllati.";
inline constexpr const char* notaFileECartelleNonLetti =
    "Le regole non hanno potuto leggere questi file, e Velto non è potuta entrare in queste cartelle della tua Home "
    "(manca il permesso): quello che c'è dentro non è stato controllato.";
// A folder among the names of what could not be read.
inline std::string dettaglioCartellaChiusa(const std::string& nome) { return nome + " (cartella chiusa)"; }

// What a scan that was not whole lacked ("mancavano alcune regole di Velto e 3 file non letti per intero").
inline constexpr const char* mancavanoRegoleDiVelto = "mancavano alcune regole di Velto";
inline constexpr const char* fileNonLettoPerIntero = " non letto per intero";
inline constexpr const char* fileNonLettiPerIntero = " non letti per intero";
// The last-check card's caption of a scan that found nothing: whole ("nessuna
// minaccia"), not whole ("niente trovato, ma " + what was missing), or not known.
inline constexpr const char* nienteTrovato = "niente trovato";
inline constexpr const char* nienteTrovatoMa = "niente trovato, ma ";

// ---- Hashes asked on the network ----
inline constexpr const char* titoloConfrontoConosciuti = "Confronto con i malware conosciuti";
inline constexpr const char* notaImpronteSpente = "Si accende dalla schermata Antivirus, «Impronte in rete».";
inline constexpr const char* valoreNonVerificabile = "non verificabile";
inline constexpr const char* notaDnsSenzaNomi =
    "Il server DNS dice che non esiste nessun nome, nemmeno quelli che esistono: la risposta "
    "di Team Cymru non si può avere.";
inline constexpr const char* notaTeamCymruNonRisponde = "Team Cymru non risponde: niente internet, oppure il DNS è bloccato.";
inline constexpr const char* titoloProgrammiConfrontati = "Programmi a rischio confrontati con i malware conosciuti";
inline constexpr const char* notaProgrammiConfrontati =
    "Team Cymru tiene l'elenco delle impronte dei malware visti dagli antivirus. Parte solo "
    "l'impronta, mai il file.";
// `percento`: the share of antivirus programs that know the hash.
std::string motivoMalwareConosciuto(int percento);

// ---- Rules' titles ----
// `cosa`: the rule's description, else its name.
std::string titoloMalwarePerLinux(const std::string& cosa);
std::string titoloMalwarePerMac(const std::string& cosa);
std::string titoloMalwareGenerico(const std::string& cosa);

// ---- The places, as the texts name them ----
inline constexpr const char* luogoDownload = "Download";
inline constexpr const char* luogoApplicazioni = "Applicazioni";
inline constexpr const char* luogoScrivania = "Scrivania";
inline constexpr const char* luogoServiziAllAvvio = "servizi all'avvio";
inline constexpr const char* luogoCartellaCondivisa = "cartella condivisa";
inline constexpr const char* luogoEstensioniDelBrowser = "estensioni del browser";
// "in" + the place, as a sentence says where a file is.
inline constexpr const char* fraseInDownload = "in Download";
inline constexpr const char* fraseInApplicazioni = "in Applicazioni";
inline constexpr const char* fraseSullaScrivania = "sulla Scrivania";
inline constexpr const char* fraseFraIServizi = "fra i servizi all'avvio";
inline constexpr const char* fraseNellaCartellaCondivisa = "nella cartella condivisa";
inline constexpr const char* fraseFraLeEstensioni = "fra le estensioni del browser";

// ---- The result ----
inline constexpr const char* fraseNessunRisultato = "Nessun risultato.";
// Nothing found by a scan that had fewer rules than Velto's own.
inline constexpr const char* fraseSenzaTutteLeRegole =
    "Niente trovato, ma mancavano alcune regole di Velto: non è la prova che non ci sono minacce.";
// Nothing found, yet `nonLetti` files were not read whole: not "no threat".
std::string fraseNonTuttiLetti(std::int64_t nonLetti);
// `file`: the files checked, already written with the locale's grouping.
std::string fraseFermato(const std::string& file);
// The findings first, then the rows to look at, else no threat (with the user's name when known);
// no virus and no threat only after a whole scan, else what it lacked.
std::string fraseRisultato(std::size_t trovati, std::size_t daGuardare, const std::optional<std::string>& nome,
                           const CompletezzaScansione& completezza = {});
// The scan's line in the log: its name, the files, how long it took (as the page says it), the
// rules' version, what the scan lacked when it was not whole, and the findings.
std::string rigaRegistroScansione(const EsitoAntivirus& e);
// A stopped scan's line: "scansione leggera: fermata dopo 120 file".
std::string rigaRegistroScansioneFermata(const EsitoAntivirus& e);
// What the move of the chosen findings says: what they are, where, and how many are left to choose.
std::string testoPropostaQuarantena(bool prova, bool servizi, std::size_t scelti, const std::string& luogo,
                                    std::size_t altri);
// Where the chosen findings are when more than one place holds them.
std::string inPiuPosti(std::size_t posti);

// ---- The status line of the antivirus model ----
inline constexpr const char* fraseSposto = "Sposto in quarantena…";
inline constexpr const char* fraseQuarantena = "La quarantena di Velto.";
inline constexpr const char* passoCercoVirusFilePerFile = "Cerco virus e malware, file per file.";
inline constexpr const char* passoMettoInsiemeIRisultati = "Metto insieme i risultati.";
std::string fraseConfermaSposto(std::size_t file);
std::string fraseSpostati(std::size_t file);
// What the watchdog found to look at (at least one).
std::string fraseDaGuardareDellaSentinella(int cose);
// `regole`: the rules' names as the scans say them.
std::string fraseCercoIVirus(const std::string& regole, const std::optional<std::string>& nome);

}  // namespace velto
