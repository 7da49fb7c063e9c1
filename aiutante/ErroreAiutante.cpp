/*
 * Builds the Italian message of a failure once, at construction, from its kind, subject and error
 * number. `componi` picks the wording by kind and turns to `testoErrore` for system failures; that
 * words a few common numbers itself and leaves the rest to `testoErroreSistema`.
 */
#include "aiutante/ErroreAiutante.h"

#include <cerrno>

#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

namespace velto {
namespace {

std::string componi(ErroreAiutante::Tipo tipo, const std::string& soggetto, int numero) {
    using T = ErroreAiutante::Tipo;
    const std::string s = nomeSenzaEquivoci(soggetto);
    switch (tipo) {
        case T::percorsoNonValido: return "percorso non valido: " + s;
        case T::collegamento: return "c'è un collegamento nel percorso: " + s;
        case T::altroDisco: return "porta su un altro disco: " + s;
        case T::cambiatoAMeta: return "è cambiato durante il controllo: " + s;
        case T::nonPermesso: return "fuori dalla lista: " + s;
        // The number counts in this case alone: with ENOENT the text is the subject followed by ":
        // non c'è".
        case T::sistema: return s + ": " + testoErrore(numero);
        case T::recente: return "toccato negli ultimi 7 giorni, può essere un aggiornamento in attesa: " + s;
        case T::occupato: return "il posto è già occupato: " + s;
    }
    return s;
}

}  // namespace

// Members initialise in declaration order, so `soggetto_` already holds the moved text when
// `componi` reads it; `descrizione_` must stay declared after the other three.
ErroreAiutante::ErroreAiutante(Tipo tipo, std::string soggetto, int numero)
    : tipo_(tipo), soggetto_(std::move(soggetto)), numero_(numero), descrizione_(componi(tipo_, soggetto_, numero_)) {}

std::string testoErrore(int numero) {
    // Root meets these on a name the person chose: said as what they mean for
    // it, never as the C library's English.
    switch (numero) {
        case ENOENT: return "non c'è";
        case EPERM:
        case EACCES: return "il sistema non lo permette, nemmeno all'amministratore";
        case EBUSY:
        case ETXTBSY: return "è in uso";
        case ESTALE: return "è cambiato durante il controllo";
        default: break;
    }
    return testoErroreSistema(numero);
}

}  // namespace velto
