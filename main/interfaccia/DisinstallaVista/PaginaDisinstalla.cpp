/*
 * Registers the uninstaller with the main window's shared objects: a factory for its updates tab,
 * one for its page, and a wrapper around the action that closes a page's panel.
 */
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Aggiornamenti/VistaAggiornamenti.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"

namespace velto {

void registraPaginaDisinstalla() {
    // The window's second tab: the update check of the installed apps.
    ModaleDisinstalla::impostaSchedaAggiornamenti([](bool inPagina) -> QWidget* {
        return new VistaAggiornamenti(PannelloAggiornamenti::condiviso(), inPagina);
    });
    FabbricaPagine::condivisa().pagine[VoceIndice::disinstalla] = [](bool) -> QWidget* {
        return new ModaleDisinstalla(DisinstallaOsservato::condiviso(), true);
    };
    AzioniPagine azioni = StatoCondiviso::condiviso().azioni();
    // The action set before is captured and still gets the other pages' indexes, so registrations
    // chain instead of replacing each other. An empty one is skipped, since calling it would
    // throw.
    azioni.chiudiPannello = [prima = azioni.chiudiPannello](VoceIndice v) {
        auto& pannello = DisinstallaOsservato::condiviso().motore();
        if (v == VoceIndice::disinstalla) {
            if (pannello.aperto()) pannello.chiudi();
        } else if (prima) {
            prima(v);
        }
    };
    StatoCondiviso::condiviso().impostaAzioni(std::move(azioni));
}

}  // namespace velto
