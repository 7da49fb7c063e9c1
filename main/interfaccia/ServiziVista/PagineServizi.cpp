/*
 * Puts the background-services page into the shared page factory and adds that page's case to the
 * shared close action.
 */
#include "interfaccia/ServiziVista/PagineServizi.h"

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"

namespace velto {

void registraPagineServizi() {
    auto& f = FabbricaPagine::condivisa();
    f.pagine[VoceIndice::servizi] = [](bool) -> QWidget* {
        return new ModaleServizi(PannelloServizi::condiviso(), PannelloAccesso::condiviso(), true);
    };
    AzioniPagine azioni = StatoCondiviso::condiviso().azioni();
    // Wraps the action that was set before instead of replacing it, so other pages still reach
    // their own closing code.
    azioni.chiudiPannello = [prima = azioni.chiudiPannello](VoceIndice v) {
        if (v == VoceIndice::servizi) {
            if (PannelloServizi::condiviso().aperto()) PannelloServizi::condiviso().chiudi();
        } else if (prima) {
            prima(v);
        }
    };
    StatoCondiviso::condiviso().impostaAzioni(std::move(azioni));
}

}  // namespace velto
