/*
 * Turns the stages of the check, of the tidy-up and of the antivirus into fixed lower-case words,
 * one switch for each enum. The views point to string literals, so they stay valid as long as the
 * program runs. No switch has a default: a value outside the enumerators falls to the last return,
 * which gives the word of the state StatoLavori starts from.
 */
#include "motore/Finestra/NomiStatoLavori.h"

namespace velto {

std::string_view nomeFaseControllo(FaseControllo f) {
    switch (f) {
        case FaseControllo::giro: return "giro";
        case FaseControllo::sezioni: return "sezioni";
        case FaseControllo::resoconto: return "resoconto";
        case FaseControllo::spazio: return "spazio";
        case FaseControllo::antivirus: return "antivirus";
    }
    return "sezioni";
}

std::string_view nomeRifinitura(Rifinitura r) {
    switch (r) {
        case Rifinitura::scelta: return "scelta";
        case Rifinitura::conferma: return "conferma";
        case Rifinitura::lavoro: return "lavoro";
        case Rifinitura::fatta: return "fatta";
    }
    return "scelta";
}

std::string_view nomeFaseAntivirus(FaseAntivirus f) {
    switch (f) {
        case FaseAntivirus::scelta: return "scelta";
        case FaseAntivirus::scansione: return "scansione";
        case FaseAntivirus::risultati: return "risultati";
        case FaseAntivirus::conferma: return "conferma";
        case FaseAntivirus::sposto: return "sposto";
        case FaseAntivirus::fatta: return "fatta";
        case FaseAntivirus::quarantena: return "quarantena";
    }
    return "scelta";
}

}  // namespace velto
