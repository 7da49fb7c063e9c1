#pragma once
// A failure of the helper's file work, as the message the user reads. What it
// concerns (a path or a file name) is kept as the disk's bytes; it is decoded
// only when the message is made.
#include <stdexcept>
#include <string>

namespace velto {

class ErroreAiutante : public std::exception {
public:
    enum class Tipo {
        percorsoNonValido,
        collegamento,
        altroDisco,
        cambiatoAMeta,
        nonPermesso,
        sistema,
        recente,
        occupato,   // the place to move to is taken: nothing moved
    };

    ErroreAiutante(Tipo tipo, std::string soggetto, int numero = 0);

    Tipo tipo() const { return tipo_; }
    const std::string& soggetto() const { return soggetto_; }
    int numero() const { return numero_; }
    // The Italian message (UTF-8) the reply and the log carry.
    const std::string& descrizione() const { return descrizione_; }
    const char* what() const noexcept override { return descrizione_.c_str(); }

private:
    Tipo tipo_;
    std::string soggetto_;
    int numero_;
    std::string descrizione_;
};

// An error number in Italian, as the person reads it.
std::string testoErrore(int numero);

}  // namespace velto
