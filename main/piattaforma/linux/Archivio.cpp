// The archive calls, answered by the archive module loaded at the first use.
#include "piattaforma/Archivio.h"

#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/archivi/ModuloArchivi.h"

namespace velto {
namespace {

// The static's initializer runs once, even when several threads arrive together. A failed load is
// remembered as null too, so it is not tried again while the process lives.
const FunzioniArchivi* modulo() {
    static const FunzioniArchivi* funzioni = [] {
        const auto entrata = entrataDelModulo<FunzioneFunzioniArchivi>(fileModuloArchivi, nomeFunzioniArchivi);
        return entrata ? entrata() : nullptr;
    }();
    return funzioni;
}

// A null reader with the reason beside it, which the three opening functions return when there is
// no module.
AperturaArchivio senzaModulo() {
    return {nullptr, std::string("modulo degli archivi non caricato (") + fileModuloArchivi + ")"};
}

}  // namespace

bool LettoreArchivio::estraiVoce(const std::string& percorso, const std::function<bool(std::size_t)>& primaDelBlocco) {
    // Read again for each entry, as the extraction would see a mask changed meanwhile.
    return scriviVoce(percorso, umaskDiQuestoProcesso(), primaDelBlocco);
}

// Loads the module ahead of need. The outcome is dropped here, because each later call looks at
// the same stored result and reports a failure itself.
void preparaArchivi() { modulo(); }

AperturaArchivio apriArchivio(int descrittore, FormatoArchivio formato, std::size_t blocco) {
    const FunzioniArchivi* f = modulo();
    return f ? f->apriDescrittore(descrittore, formato, blocco) : senzaModulo();
}

AperturaArchivio apriArchivioInMemoria(const std::uint8_t* dati, std::size_t byte, FormatoArchivio formato) {
    const FunzioniArchivi* f = modulo();
    return f ? f->apriMemoria(dati, byte, formato) : senzaModulo();
}

AperturaArchivio apriFileArchivio(const std::string& file, FormatoArchivio formato, std::size_t blocco) {
    const FunzioniArchivi* f = modulo();
    return f ? f->apriFile(file, formato, blocco) : senzaModulo();
}

// Null is the whole answer when the module is not loaded; unlike the opening functions, no reason
// comes with it.
std::unique_ptr<ScrittoreArchivio> creaTarXz(const std::string& file) {
    const FunzioniArchivi* f = modulo();
    return f ? f->creaTarXz(file) : nullptr;
}

}  // namespace velto
