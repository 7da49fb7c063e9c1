#include "Prove/Motore/ProveSentinella.h"

#include <memory>

#include "motore/Antivirus/RigheProfonde.h"

namespace velto {

std::vector<ControlloMac> provaControlliDiSistema(const std::string& uscitaAmministratore) {
    // Nothing is read from the system: the output stands for the helper's reply.
    auto lettura = std::make_shared<LetturaProfonda>(
        LetturaSistema{[] { return true; }, [uscitaAmministratore](double) { return std::optional(uscitaAmministratore); }});
    lettura->avvia();
    lettura->attendiLaFine();
    auto righe = elementiDiLogin(*lettura);
    for (auto& r : profiliEPorte(*lettura)) righe.push_back(std::move(r));
    return righe;
}

}  // namespace velto
