/*
 * Runs a tool through one shared request shape and turns the result into an error text or its
 * output. A failed start is explained afterwards, by probing the path again. Nothing is kept
 * between calls.
 */
#include "aiutante/Strumenti.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "aiutante/ErroreAiutante.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

RichiestaProcesso richiesta(const std::string& programma, const std::vector<std::string>& argomenti) {
    RichiestaProcesso r;
    r.eseguibile = programma;
    r.argomenti = argomenti;
    r.erroreInUscita = true;
    return r;
}

// Why a program could not start, in the system's words.
std::string erroreDiAvvio(const std::string& programma) {
    struct stat st {};
    // Stays the answer when the path exists, is no directory and passes access, yet did not start.
    int errore = EACCES;
    if (stat(programma.c_str(), &st) != 0) errore = errno;
    else if (S_ISDIR(st.st_mode)) errore = EISDIR;
    else if (access(programma.c_str(), X_OK) != 0) errore = errno;
    return nomeSenzaEquivoci(programma) + ": " + testoErrore(errore);
}

}  // namespace

std::optional<std::string> lanciaStrumento(const std::string& programma, const std::vector<std::string>& argomenti) {
    RichiestaProcesso r = richiesta(programma, argomenti);
    r.massimoByte = 0;
    const EsitoProcesso e = eseguiProcesso(r);
    if (!e.avviato) return erroreDiAvvio(programma);
    if (!e.segnale && e.stato == 0) return std::nullopt;
    // The shell's convention: an end by signal 9 reads as 137.
    const int stato = e.segnale ? 128 + e.stato : e.stato;
    return nomeSenzaEquivoci(programma) + " è uscito con " + std::to_string(stato);
}

std::string leggiStrumento(const std::string& programma, const std::vector<std::string>& argomenti) {
    const EsitoProcesso e = eseguiProcesso(richiesta(programma, argomenti));
    // An empty string can also mean a tool that ran and printed nothing.
    return e.avviato ? riparaUtf8(e.uscita) : std::string();
}

}  // namespace velto
