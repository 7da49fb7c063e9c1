#include "motore/Antivirus/ContoRegole.h"

#include "motore/Formato/Conteggio.h"

namespace velto {

RegoleMostrate regoleMostrate(const ContoRegole& c) {
    if (c.caricate) return {*c.caricate, secondoNumero(*c.caricate, "regola", "regole"), true, true};
    if (c.installate)
        return {*c.installate, secondoNumero(*c.installate, "regola installata", "regole installate"), false, true};
    return {0, "regole installate", false, false};
}

}  // namespace velto
