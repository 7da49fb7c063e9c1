#include "motore/Rimedi/RimedioConAiutante.h"

#include <cstdio>
#include <cstdlib>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Rimedi/TempiRimedi.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

std::optional<std::string> rimedioConAiutante(bool spotlight) {
    if (esecutorePrincipale().sulPrincipale()) {
        std::fprintf(stderr, "Velto: rimedio con l'aiutante chiamato sul filo principale\n");
        std::abort();
    }
    const std::string titolo = spotlight ? "Rifai l'indice di Spotlight" : "Svuota la cache DNS";
    if (!ChiamaAiutante::assicuraAiutante()) {
        const std::string motivo = "serve l'aiutante di sistema (Impostazioni di Velto)";
        scriviNelRegistro(titolo, {"Non fatto: " + motivo + "."});
        return motivo;
    }
    const auto risposta = spotlight
                              ? ChiamaAiutante::rifaiIndiceSpotlight(aiutanteNonApprovato, TempiRimedi::attesaAiutanteSecondi)
                              : ChiamaAiutante::svuotaCacheDNS(aiutanteNonApprovato, TempiRimedi::attesaAiutanteSecondi);
    scriviNelRegistro(titolo, {risposta ? "Non fatto: " + *risposta + "." : "Fatto."});
    return risposta;
}

}  // namespace velto
