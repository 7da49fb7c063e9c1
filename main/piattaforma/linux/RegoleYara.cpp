// The rules' compiler, made by the rules module loaded at the first request.
#include "piattaforma/RegoleYara.h"

#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/yara/ModuloYara.h"

namespace velto {

std::unique_ptr<CompilatoreYara> nuovoCompilatoreYara() {
    static const auto crea = entrataDelModulo<FunzioneNuovoCompilatoreYara>(fileModuloYara, nomeNuovoCompilatoreYara);
    return std::unique_ptr<CompilatoreYara>(crea ? crea() : nullptr);
}

}  // namespace velto
