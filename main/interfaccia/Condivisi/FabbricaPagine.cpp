/*
 * Looks up the builder registered for a page entry or a modal name and runs it for the caller.
 */
#include "interfaccia/Condivisi/FabbricaPagine.h"

namespace velto {

FabbricaPagine& FabbricaPagine::condivisa() {
    static auto* f = new FabbricaPagine;
    return *f;
}

QWidget* FabbricaPagine::pagina(VoceIndice v, bool apparso) const {
    // A key can be registered with an empty function, and calling that would throw.
    if (const auto it = pagine.find(v); it != pagine.end() && it->second)
        return it->second(apparso);
    return nullptr;
}

QWidget* FabbricaPagine::modale(const std::string& nome) const {
    if (const auto it = modali.find(nome); it != modali.end() && it->second)
        return it->second(true);
    return nullptr;
}

}  // namespace velto
