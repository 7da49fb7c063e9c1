#include "motore/Rimedi/RimedioConAiutante.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Rimedi/TempiRimedi.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::optional<std::string> rimedioConAiutante(bool spotlight) {
    if (esecutorePrincipale().sulPrincipale()) {
        std::fprintf(stderr, "Velto: rimedio con l'aiutante chiamato sul filo principale\n");
        std::abort();
    }
    const std::string titolo = spotlight ? titoloRifaiIndice : titoloSvuotaDNS;
    bool nessunoChiede = false;
    if (!ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede)) {
        // By hand only where the cache is systemd-resolved's, as the helper would flush it.
        std::error_code ec;
        const bool conResolved =
            !spotlight && std::filesystem::is_directory(luoghi().diSistema("/run/systemd/resolve"), ec);
        const std::string motivo =
            motivoRimedioSenzaAiutante(nessunoChiede, conResolved ? std::optional<std::string>(comandoSvuotaDNS) : std::nullopt);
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
