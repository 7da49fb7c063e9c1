#pragma once
// Small text helpers of the scan's checks: trimming, path components, and
// whether a path lies in a folder.
#include <string>
#include <string_view>

namespace velto {

// Without leading and trailing blanks and tabs.
inline std::string senzaBordi(std::string_view t) {
    const auto inizio = t.find_first_not_of(" \t");
    if (inizio == std::string_view::npos) return {};
    return std::string(t.substr(inizio, t.find_last_not_of(" \t") - inizio + 1));
}

// The text after the last "/" (the whole text when there is none).
inline std::string ultimoComponente(std::string_view percorso) {
    const auto barra = percorso.rfind('/');
    return std::string(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1));
}

// The path is the folder or lies below it.
inline bool dentroCartella(std::string_view percorso, std::string_view cartella) {
    return percorso == cartella ||
           (percorso.size() > cartella.size() && percorso.starts_with(cartella) && percorso[cartella.size()] == '/');
}

}  // namespace velto
