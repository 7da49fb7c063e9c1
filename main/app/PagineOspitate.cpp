/*
 * Registers the builders of the hosted pages, then points the shared alert post at the app's alert
 * centre, so that pages can raise alerts without depending on that centre directly.
 */
#include "app/PagineOspitate.h"

#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"
#include "interfaccia/App/Avvisi.h"
#include "interfaccia/Condivisi/PostaAvvisi.h"
#include "interfaccia/Controlli/PagineSezioni.h"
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
    // The pages' alerts go through the app's alert centre.
    PostaAvvisi& posta = PostaAvvisi::condivisa();
    // Captures nothing, so it can outlive this call; the alert centre is looked up at each alert,
    // not at registration.
    posta.manda = [](TipoAvviso tipo, const std::string& titolo, const std::string& testo, const std::string& chiave) {
        Avvisi::condiviso().manda(tipo, titolo, testo, chiave);
    };
    posta.prova = [](TipoAvviso tipo) { Avvisi::mandaProva(tipo); };
}

}  // namespace velto
