// The HTTPS client's calls, answered by the network module loaded at the
// first request.
#include "piattaforma/ClienteHttps.h"

#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/rete/ModuloRete.h"

namespace velto {
namespace {

const FunzioniRete* rete() {
    static const FunzioniRete* funzioni = [] {
        const auto entrata = entrataDelModulo<FunzioneFunzioniRete>(fileModuloRete, nomeFunzioniRete);
        return entrata ? entrata() : nullptr;
    }();
    return funzioni;
}

}  // namespace

std::optional<PartiIndirizzo> partiIndirizzo(const std::string& indirizzo) {
    // Without the module no address is understood, so none is allowed.
    const FunzioniRete* f = rete();
    return f ? f->partiIndirizzo(indirizzo) : std::nullopt;
}

EsitoHttps getHttps(const std::string& indirizzo, const OpzioniHttps& opzioni) {
    const FunzioniRete* f = rete();
    if (f) return f->getHttps(indirizzo, opzioni);
    EsitoHttps esito;
    esito.errore = EsitoHttps::Errore::avvio;
    esito.descrizione = std::string("modulo di rete non caricato (") + fileModuloRete + ")";
    return esito;
}

}  // namespace velto
