#include "aiutante/ErroreAiutante.h"

#include <cstring>

#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::string componi(ErroreAiutante::Tipo tipo, const std::string& soggetto, int numero) {
    using T = ErroreAiutante::Tipo;
    const std::string s = nomeSenzaEquivoci(soggetto);
    switch (tipo) {
        case T::percorsoNonValido: return "percorso non valido: " + s;
        case T::collegamento: return "c'è un collegamento nel percorso: " + s;
        case T::altroDisco: return "porta su un altro disco: " + s;
        case T::cambiatoAMeta: return "è cambiato mentre lo guardavo: " + s;
        case T::nonPermesso: return "fuori dalla lista: " + s;
        case T::sistema: return s + ": " + testoErrore(numero);
        case T::recente: return "toccato negli ultimi 7 giorni, può essere un aggiornamento in attesa: " + s;
        case T::occupato: return "il posto è già occupato: " + s;
    }
    return s;
}

}  // namespace

ErroreAiutante::ErroreAiutante(Tipo tipo, std::string soggetto, int numero)
    : tipo_(tipo), soggetto_(std::move(soggetto)), numero_(numero), descrizione_(componi(tipo_, soggetto_, numero_)) {}

std::string testoErrore(int numero) {
    char buffer[256];
    return strerror_r(numero, buffer, sizeof buffer);
}

}  // namespace velto
