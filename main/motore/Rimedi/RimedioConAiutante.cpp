/*
 * Makes sure the helper is usable, asks it to flush the DNS cache and writes the outcome to the
 * log, whether it worked or not. The caller gets the same reason that was logged, without the
 * prefix and the full stop.
 */
#include "motore/Rimedi/RimedioConAiutante.h"

#include <cstdio>
#include <cstdlib>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Rimedi/DisponibilitaRimedi.h"
#include "motore/Rimedi/TempiRimedi.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

std::optional<std::string> rimedioConAiutante() {
    // The helper call can wait until its time-out, which would freeze the main thread, so this
    // stops at once.
    if (esecutorePrincipale().sulPrincipale()) {
        std::fprintf(stderr, "Velto: rimedio con l'aiutante chiamato sul filo principale\n");
        std::abort();
    }
    bool nessunoChiede = false;
    if (!ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede)) {
        // By hand only where the cache is systemd-resolved's, as the helper would flush it.
        const bool conResolved = !motivoNonDisponibile("dns");
        const std::string motivo =
            motivoRimedioSenzaAiutante(nessunoChiede, conResolved ? std::optional<std::string>(comandoSvuotaDNS) : std::nullopt);
        scriviNelRegistro(titoloSvuotaDNS, {registroNonFatto + motivo + "."});
        return motivo;
    }
    const auto risposta = ChiamaAiutante::svuotaCacheDNS(aiutanteNonApprovato, TempiRimedi::attesaAiutanteSecondi);
    // An absent answer means success; a present one holds the reason for the failure.
    scriviNelRegistro(titoloSvuotaDNS, {risposta ? registroNonFatto + *risposta + "." : registroFatto});
    return risposta;
}

}  // namespace velto
