#include "motore/Rimedi/RimedioConAiutante.h"

#include <cstdio>
#include <cstdlib>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Rimedi/TempiRimedi.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

std::optional<std::string> rimedioConAiutante(bool spotlight) {
    if (esecutorePrincipale().sulPrincipale()) {
        std::fprintf(stderr, "Velto: rimedio con l'aiutante chiamato sul filo principale\n");
        std::abort();
    }
    const std::string titolo = spotlight ? titoloRifaiIndice : titoloSvuotaDNS;
    if (!ChiamaAiutante::assicuraAiutante()) {
        const std::string motivo = serveLAiutante;
        scriviNelRegistro(titolo, {registroNonFatto + motivo + "."});
        return motivo;
    }
    const auto risposta = spotlight
                              ? ChiamaAiutante::rifaiIndiceSpotlight(aiutanteNonApprovato, TempiRimedi::attesaAiutanteSecondi)
                              : ChiamaAiutante::svuotaCacheDNS(aiutanteNonApprovato, TempiRimedi::attesaAiutanteSecondi);
    scriviNelRegistro(titolo, {risposta ? registroNonFatto + *risposta + "." : registroFatto});
    return risposta;
}

}  // namespace velto
