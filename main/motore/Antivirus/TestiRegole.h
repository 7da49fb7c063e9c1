#pragma once
// The words of the rules' update: why a download or an install failed, and
// the line each run leaves (the settings show it, the log keeps it); kept
// here so that a wording change is made once.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

// ---- Why GitHub's answer could not be used ----
inline constexpr const char* erroreIndirizzoNonPermesso = "indirizzo non permesso";
inline constexpr const char* erroreTroppiRinvii = "troppi rinvii";
inline constexpr const char* erroreNessunaRisposta = "nessuna risposta";
inline constexpr const char* erroreServerNonTrovato = "server di GitHub non trovato";
inline constexpr const char* erroreNonRaggiungibile = "GitHub non raggiungibile";
inline constexpr const char* erroreConnessioneSicura = "connessione sicura non riuscita";
inline constexpr const char* erroreRispostaTroppoGrande = "risposta troppo grande";
inline constexpr const char* erroreCurlNonParte = "errore di rete (libcurl non parte)";
inline constexpr const char* erroreRispostaNonJson = "risposta di GitHub non in JSON";
inline constexpr const char* erroreAlberoStrano = "albero di GitHub strano";
inline constexpr const char* erroreRispostaStrana = "risposta di GitHub strana";
inline constexpr const char* erroreCartellaRegoleNonTrovata = "cartella yara/rules non trovata";
std::string erroreDiRete(const std::string& descrizione);
std::string erroreStatoHttp(int stato);

// ---- Why the rules or the list were not taken ----
inline constexpr const char* erroreNonETesto = "non è testo";
inline constexpr const char* erroreImprontaNonTorna = "l'impronta non torna";
inline constexpr const char* erroreFormaCambiata = "il file ha cambiato forma";
inline constexpr const char* erroreRegoleNonScritte = "regole non scritte";
inline constexpr const char* erroreYaraNonCompila = "YARA non le compila";
inline constexpr const char* erroreTroppoGrandi = "troppo grandi";
inline constexpr const char* erroreConInclude = "contengono un «include»";
inline constexpr const char* erroreListaNonScritta = "lista delle estensioni non scritta";
// `nome`: the rule file; `perche`: one of the texts above.
std::string erroreDelFile(const std::string& nome, const char* perche);
// The log's line for rule files that did not compile and were left out.
std::string rigaRegoleRotte(const std::vector<std::string>& file);
// The rules row naming them on the antivirus page.
inline constexpr const char* etichettaRegoleRotte = "Non si compilano, lasciate fuori";
std::string testoRegoleRotte(const std::vector<std::string>& file);
std::string erroreTroppoPochiFileMacOS(std::int64_t file);
// `perche`: the system's words for the error.
std::string erroreCartellaRegoleNonCreata(const std::string& perche);
std::string erroreRegoleNonMesseAPosto(const std::string& perche);
std::string erroreSoloRegole(std::size_t nuove, std::size_t prima);
std::string erroreSoloEstensioni(std::size_t righe);

// ---- What a preparation of the rules found ----
// The log's line for the download's rules that bear an installed rule's name:
// left out, so that the download never speaks for an installed rule.
std::string rigaScaricateLasciate(std::int64_t regole);
// The system log's line when another program held the preparation's lock past the wait.
std::string rigaLucchettoTenuto(const std::string& file);
// The log's line of a child handed a compiled set that is not the one this
// run of Velto prepared: it was not read, and the installed rules judged alone.
inline constexpr const char* rigaInsiemeEstraneo =
    "Regole scaricate non lette: l'insieme compilato dato al controllo non è quello preparato da Velto. Hanno "
    "giudicato le regole installate.";
// The log's line of the download's rules that did not finish on a file in
// their time (`regola` the one too slow alone, empty when none is).
std::string rigaScaricateNonFinite(const std::string& file, int secondi, const std::string& regola);
// The log's line once the rule of the download too slow alone is found: it
// is switched off for that download, in every later check.
std::string rigaRegolaLentaLasciata(const std::string& regola, int secondi);
// The log's line of a download whose compile did not end (past `limite`, or
// stopped): given up until the next update.
std::string rigaScaricateAbbandonate(std::chrono::seconds limite);

// ---- The line of each run ----
std::string rigaElasticGiaAggiornate(const std::string& commit);
std::string rigaElasticAggiornate(std::size_t nuove, std::size_t prima, const std::string& commit);
inline constexpr const char* rigaLasciatiFuori = "; lasciati fuori perché chiedono un modulo di YARA che manca qui:";
// `perche`: why the run failed.
std::string rigaElasticNonAggiornate(const std::string& perche);
std::string rigaEstensioniGiaAggiornate(std::int64_t estensioni);
std::string rigaEstensioniAggiornate(std::size_t righe, std::int64_t prima);
std::string rigaEstensioniNonAggiornate(const std::string& perche);

}  // namespace velto
