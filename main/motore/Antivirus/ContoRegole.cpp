/*
 * Chooses which count of rules the screens show and words it in Italian: regoleMostrate takes the
 * first source that is there, the loaded set, then the installed text's count, then zero, and
 * frase joins the pieces it filled in.
 */
#include "motore/Antivirus/ContoRegole.h"

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoData.h"

namespace velto {

// The downloaded part brings its own leading space, so nothing is left hanging when it is empty.
std::string RegoleMostrate::frase() const { return std::to_string(numero) + " " + nome + scaricate; }

RegoleMostrate regoleMostrate(const ContoRegole& c) {
    if (c.caricate) {
        RegoleMostrate r{c.caricate->installate,
                         secondoNumero(c.caricate->installate, "regola installata", "regole installate"), "", true, true};
        if (c.caricate->scaricate > 0)
            r.scaricate = " e " + std::to_string(c.caricate->scaricate) +
                          secondoNumero(c.caricate->scaricate, " scaricata", " scaricate") +
                          (c.dataScaricate ? " il " + dataEstesa(*c.dataScaricate) : "");
        return r;
    }
    if (c.installate)
        return {*c.installate, secondoNumero(*c.installate, "regola installata", "regole installate"), "", false, true};
    return {0, "regole installate", "", false, false};
}

}  // namespace velto
