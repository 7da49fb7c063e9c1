/*
 * Builds the analysis sentences that carry a value, while the fixed ones are constants in the
 * header. Each function returns a new string made from its arguments alone, so the calls need no
 * order.
 */
#include "motore/Analisi/TestiAnalisi.h"

#include "motore/Formato/Conteggio.h"

namespace velto {

std::string passoGiroFileUtente(std::string_view cartella) { return "Giro dei tuoi file: " + std::string(cartella); }

std::string testoPiuDi(std::string_view byte) { return "più di " + std::string(byte); }

// The separator goes before each piece but the first: "A 3 GB" and "B 2 GB" give "Dove va il
// disco: A 3 GB · B 2 GB". With no pieces only the opening words remain.
std::string testoDoveVaIlDisco(const std::vector<std::string>& pezzi, const std::optional<std::string>& giorno) {
    std::string riga = "Dove va il disco: ";
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
        if (i > 0) riga += " · ";
        riga += pezzi[i];
    }
    if (giorno) riga += " (misurato il " + *giorno + ")";
    return riga;
}

// conteggio is given the noun forms, whereas secondoNumero only chooses the participle, so the
// second number is appended separately.
std::string testoMisureVeloci(int riusate, int misurate) {
    return "Misure veloci: " + conteggio(riusate, "cartella non cambiata", "cartelle non cambiate") + " dall'ultima analisi, " +
           secondoNumero(misurate, "rimisurata ", "rimisurate ") + std::to_string(misurate) + ".";
}

// `atteso` must read correctly after "non", as attesoInteroA32Bit does: "non rappresentabile in 32
// bit".
std::string testoValoreNon(std::string_view chiave, std::string_view atteso) {
    return "Valore di \"" + std::string(chiave) + "\" non " + std::string(atteso);
}

std::string testoNonUnOggetto(std::string_view cosa) { return "\"" + std::string(cosa) + "\" non è un oggetto"; }

std::string testoChiaveMancante(std::string_view chiave) { return "Chiave mancante: \"" + std::string(chiave) + "\""; }

std::string testoChiaveNulla(std::string_view chiave) { return "Chiave nulla: \"" + std::string(chiave) + "\""; }

std::string testoValoreNonFinito(std::string_view chiave) {
    return "Valore non finito per \"" + std::string(chiave) + "\": non si può scrivere in JSON";
}

}  // namespace velto
