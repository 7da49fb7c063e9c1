#include "Prove/Motore/ProveSentinella.h"

#include <memory>

#include "motore/Antivirus/Profondo.h"

namespace velto {

std::vector<ControlloMac> provaControlliDiSistema(const std::string& uscitaAmministratore) {
    // Nothing is read from the system: the output stands for the helper's reply.
    auto p = std::make_shared<Profondo>(false, [] { return false; }, LetturaSistema{[] { return false; }, {}},
                                        [](const std::string&) { return std::nullopt; });
    p->uscitaAmministratore = uscitaAmministratore;
    p->esitoPassword = Profondo::fatto;
    auto righe = p->elementiDiLogin();
    for (auto& r : p->profiliEPorte()) righe.push_back(std::move(r));
    return righe;
}

}  // namespace velto
