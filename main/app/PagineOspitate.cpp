#include "interfaccia/App/PagineOspitate.h"

#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/PrivacyVista/PaginePrivacy.h"
#include "interfaccia/ServiziVista/PagineServizi.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"

namespace velto {

void registraPagineOspitate() {
    registraPaginePrivacy();
    registraPagineServizi();
    registraPaginaDisinstalla();
    registraPaginaSpazzaturaAI();
    registraPaginaClaude();
    registraPaginaImpostazioni();
    registraPaginaAntivirus();
}

}  // namespace velto
