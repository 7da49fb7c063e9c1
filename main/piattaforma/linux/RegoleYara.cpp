// The rules' compiler, made by the rules module loaded at the first request.
#include "piattaforma/RegoleYara.h"

#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/yara/ModuloYara.h"

namespace velto {

std::unique_ptr<CompilatoreYara> nuovoCompilatoreYara() {
    static const auto crea = entrataDelModulo<FunzioneNuovoCompilatoreYara>(fileModuloYara, nomeNuovoCompilatoreYara);
    return std::unique_ptr<CompilatoreYara>(crea ? crea() : nullptr);
}

std::unique_ptr<RegoleYara> caricaRegoleYara(const std::string& file) {
    static const auto carica = entrataDelModulo<FunzioneCaricaRegoleYara>(fileModuloYara, nomeCaricaRegoleYara);
    return std::unique_ptr<RegoleYara>(carica ? carica(file.c_str()) : nullptr);
}

}  // namespace velto
