/*
 * Registers builders for two pages in the shared factory and chains their closing into the shared
 * page actions. Both builders pass true whatever flag they are given.
 */
#include "interfaccia/PrivacyVista/PaginePrivacy.h"

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/PrivacyVista/ModalePrivacy.h"
#include "interfaccia/PrivacyVista/ModaleRimedi.h"

namespace velto {

void registraPaginePrivacy() {
    auto& f = FabbricaPagine::condivisa();
    f.pagine[VoceIndice::privacy] = [](bool) -> QWidget* {
        return new ModalePrivacy(PannelloPrivacy::condiviso(), true);
    };
    f.pagine[VoceIndice::rimedi] = [](bool) -> QWidget* {
        return new ModaleRimedi(PannelloRimedi::condiviso(), true);
    };
    AzioniPagine azioni = StatoCondiviso::condiviso().azioni();
    // The earlier handler lives on inside the new one, so a page other than these two still closes
    // through it. The other actions go back as they were read.
    azioni.chiudiPannello = [prima = azioni.chiudiPannello](VoceIndice v) {
        if (v == VoceIndice::privacy) PannelloPrivacy::condiviso().chiudi();
        else if (v == VoceIndice::rimedi) PannelloRimedi::condiviso().chiudi();
        else if (prima) prima(v);
    };
    StatoCondiviso::condiviso().impostaAzioni(std::move(azioni));
}

}  // namespace velto
