/*
 * Binds the slots of the check table to the functions that do the work; nothing runs here, a check
 * starts when its slot is called.
 */
#include "motore/Antivirus/ControlliDellaScansione.h"

#include "motore/Antivirus/Configurazioni.h"
#include "motore/Antivirus/FirmeApp.h"
#include "motore/Antivirus/Installazioni.h"
#include "motore/Antivirus/Nascondigli.h"
#include "motore/Antivirus/ProgrammiTrovati.h"
#include "motore/Antivirus/Scaricati.h"

namespace velto {

// The checks that need no root, as a real scan runs them.
const ControlliDellaScansione& controlliDellaScansione() {
    // Built once, at the first call, and kept until the process ends, so the returned reference
    // stays valid for the caller.
    static const ControlliDellaScansione controlli{
        .impronte = controlloImpronteInRete,
        .firmeDelleApp = controllaFirmeDelleApp,
        .serviziAllAvvio = controllaServiziAllAvvio,
        .nascondigli = controllaNascondigli,
        .configurazioni = controllaConfigurazioni,
        .scaricati = [] { return controllaScaricati(); },
        .installazioniRecenti = installazioniRecenti,
        .programmiInEsecuzione = programmiInEsecuzione,
    };
    return controlli;
}

}  // namespace velto
