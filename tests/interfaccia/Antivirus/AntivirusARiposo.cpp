/*
 * Empties the shared model before leaving the quarantine, since the screen that exit lands on
 * depends on a result being there.
 */
#include "AntivirusARiposo.h"

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"

namespace velto::prova {

void riposaAntivirus() {
    StatoAntivirus& m = StatoAntivirusOsservato::condiviso().motore();
    m.risultato().dimentica();
    m.quarantena().dimenticaSpostamento();
    m.quarantena().impostaInQuarantena({});
    m.esciDallaQuarantena();   // without a result: its first screen
    // Copied, changed and written back whole, so fields other than the phase keep their values.
    StatoLavori l = StatoCondiviso::condiviso().lavori();
    l.antivirus = m.fase();
    StatoCondiviso::condiviso().impostaLavori(l);
}

}  // namespace velto::prova
