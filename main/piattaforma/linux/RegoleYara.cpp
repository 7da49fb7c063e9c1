// The rules' compiler, made by the rules module loaded at the first request.
#include "piattaforma/RegoleYara.h"

#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/yara/ModuloYara.h"

namespace velto {

// The entry is looked up once, at the first call, and the result is kept even when it is null.
// Callers must be ready for a null pointer.
std::unique_ptr<CompilatoreYara> nuovoCompilatoreYara() {
    static const auto crea = entrataDelModulo<FunzioneNuovoCompilatoreYara>(fileModuloYara, nomeNuovoCompilatoreYara);
    return std::unique_ptr<CompilatoreYara>(crea ? crea() : nullptr);
}

std::unique_ptr<RegoleYara> caricaRegoleYara(const LetturaRegoleYara& leggi) {
    static const auto carica = entrataDelModulo<FunzioneCaricaRegoleYara>(fileModuloYara, nomeCaricaRegoleYara);
    if (!carica) return nullptr;
    // A lambda without captures can become a plain function pointer, so the reader itself travels
    // as `contesto`.
    const LetturaModuloYara ponte = [](void* dove, std::size_t quanti, void* contesto) {
        return (*static_cast<const LetturaRegoleYara*>(contesto))(dove, quanti);
    };
    // The const is dropped only to pass through void*; the bridge puts it back before calling.
    return std::unique_ptr<RegoleYara>(carica(ponte, const_cast<LetturaRegoleYara*>(&leggi)));
}

std::string versioneLibreriaYara() {
    static const auto versione = entrataDelModulo<FunzioneVersioneYara>(fileModuloYara, nomeVersioneYara);
    return versione ? std::string(versione()) : std::string();
}

}  // namespace velto
