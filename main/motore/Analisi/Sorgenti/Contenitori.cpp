#include "motore/Analisi/Sorgenti/Contenitori.h"

#include <algorithm>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/StrumentiFile.h"

namespace velto {
namespace {

constexpr std::size_t lunghezzaTeam = 10;

bool eTeam(std::string_view t) {
    return t.size() == lunghezzaTeam &&
           std::all_of(t.begin(), t.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string nomeDelGruppo(const std::string& nome) {
    if (nome.starts_with("group.com.apple.")) return nome;
    if (nome.starts_with("group.")) return nome.substr(6);
    const auto punto = nome.find('.');
    if (punto != std::string::npos && eTeam(std::string_view(nome).substr(0, punto))) return nome.substr(punto + 1);
    return nome;
}

void guardaContenitori(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache) {
    const std::string contenitori = corsa.casa + "/Library/Containers";
    for (const auto& nome : elencaCartella(contenitori))
        if (!nome.starts_with(".") && nomeTrasportabile(nome) &&
            soloCartelleVere(contenitori, {nome, "Data", "Library"}))
            annotaCache(installate, cache, nome, contenitori + "/" + nome + "/Data/Library/Caches");
    const std::string gruppi = corsa.casa + "/Library/Group Containers";
    for (const auto& nome : elencaCartella(gruppi))
        if (!nome.starts_with(".") && nomeTrasportabile(nome) && soloCartelleVere(gruppi, {nome, "Library"}))
            annotaCache(installate, cache, nomeDelGruppo(nome), gruppi + "/" + nome + "/Library/Caches");
    if (!soloCartelleVere(corsa.casa, {".var", "app"})) return;
    const std::string flatpak = corsa.casa + "/.var/app";
    for (const auto& nome : elencaCartella(flatpak))
        if (!nome.starts_with(".") && nomeTrasportabile(nome) && soloCartelleVere(flatpak, {nome, "cache"}))
            annotaCache(installate, cache, nome, flatpak + "/" + nome + "/cache");
}

}  // namespace velto
