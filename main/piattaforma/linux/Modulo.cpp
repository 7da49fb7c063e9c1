#include "piattaforma/linux/Modulo.h"

#include <dlfcn.h>

#include "piattaforma/Luoghi.h"

namespace velto {

std::filesystem::path cartellaModuli() { return eseguibileCorrente().parent_path().parent_path() / "lib/velto"; }

void* entrataDelModulo(const std::filesystem::path& cartella, const char* file, const char* simbolo) {
    const std::filesystem::path modulo = cartella / file;
    // Local: two modules never see each other's libraries; now: a module that
    // lacks a symbol fails here, not in the middle of a scan.
    void* aperto = ::dlopen(modulo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!aperto) return nullptr;
    return ::dlsym(aperto, simbolo);
}

}  // namespace velto
