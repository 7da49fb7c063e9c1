#include "piattaforma/ListeAiutante.h"

#include <algorithm>

#include "piattaforma/Luoghi.h"

namespace velto {

namespace {

// The path is the tree or lies inside it, compared whole component by component.
bool nellAlbero(std::string_view percorso, std::string_view albero) {
    if (!percorso.starts_with(albero)) return false;
    const std::string_view resto = percorso.substr(albero.size());
    return resto.empty() || resto.front() == '/';
}

// What root never moves whatever list it is on: the system's own trees
// (every top folder named "lib…" too) and Velto's own installation.
bool maiInQuarantena(std::string_view percorso) {
    if (percorso.starts_with("/lib")) return true;
    for (const auto albero : ListeAiutante::alberiDiSistema)
        if (nellAlbero(percorso, albero)) return true;
    Luoghi allaRadice;
    allaRadice.radice = "/";
    return nellAlbero(percorso, allaRadice.installazione().string());
}

}  // namespace

bool quarantenaDellaRadiceAmmette(const std::string& percorso) {
    return !maiInQuarantena(percorso) && dentroLeRadiciDellaQuarantena(percorso);
}

bool senzaPuntini(std::string_view percorso) {
    if (percorso.find('\0') != std::string_view::npos) return false;
    for (std::size_t i = 0; i <= percorso.size();) {
        const std::size_t fine = std::min(percorso.find('/', i), percorso.size());
        const std::string_view parte = percorso.substr(i, fine - i);
        if (parte == "." || parte == "..") return false;
        i = fine + 1;
    }
    return true;
}

// Strictly inside one of the quarantine's folders (never the listed folder itself).
bool dentroLeRadiciDellaQuarantena(const std::string& percorso) {
    if (!senzaPuntini(percorso)) return false;
    for (const auto radice : ListeAiutante::radiciQuarantena) {
        if (!percorso.starts_with(radice)) continue;
        const std::string_view resto = std::string_view(percorso).substr(radice.size());
        return !resto.empty() && resto.front() != '/';
    }
    return false;
}

}  // namespace velto
