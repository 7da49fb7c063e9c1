#pragma once
#include <string>

namespace velto::NomiApp {

// What tells two apps of one name apart, on every view that names them.
inline constexpr const char* tipoFlatpak = "Flatpak";
inline constexpr const char* tipoAppImage = "AppImage";
inline std::string nomeConDistinzione(const std::string& nome, const std::string& distinzione) {
    return nome + " (" + distinzione + ")";
}

}  // namespace velto::NomiApp
