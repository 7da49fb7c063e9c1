/*
 * Walks the folders under ~/.var/app and records each one's cache subfolder under the folder's own
 * name.
 */
#include "motore/Analisi/Sorgenti/Contenitori.h"

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/StrumentiFile.h"

namespace velto {

void guardaContenitori(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache) {
    // Each step of the path is checked, here and again below for every app, before anything under
    // it is listed or recorded.
    if (!soloCartelleVere(corsa.casa, {".var", "app"})) return;
    const std::string flatpak = corsa.casa + "/.var/app";
    for (const auto& nome : elencaCartella(flatpak))
        if (!nome.starts_with(".") && nomeTrasportabile(nome) && soloCartelleVere(flatpak, {nome, "cache"}))
            annotaCache(installate, cache, nome, flatpak + "/" + nome + "/cache");
}

}  // namespace velto
