#include "piattaforma/CartelleXdg.h"

#include <sstream>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// user-dirs.dirs is a few lines; a FIFO or a huge file in its place is not read.
constexpr std::size_t massimoByteCartelleXdg = 64 * 1024;

// `"$HOME/Scaricati"` or `"/abs/path"`; only folders inside the home count.
std::optional<std::string> valore(std::string_view riga, std::string_view chiave, const std::filesystem::path& casa) {
    if (!riga.starts_with(chiave) || riga.size() < chiave.size() + 3 || riga[chiave.size()] != '=') return std::nullopt;
    std::string_view v = riga.substr(chiave.size() + 1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    v = v.substr(1, v.size() - 2);
    std::string percorso;
    if (v.starts_with("$HOME/")) {
        percorso = casa.string() + "/" + std::string(v.substr(6));
    } else if (v.starts_with('/')) {
        percorso = std::string(v);
    } else {
        return std::nullopt;
    }
    while (percorso.size() > 1 && percorso.back() == '/') percorso.pop_back();
    const std::string base = casa.string() + "/";
    if (!percorso.starts_with(base) || percorso.find("/..") != std::string::npos) return std::nullopt;
    return percorso;
}

}  // namespace

CartelleXdg leggiCartelleXdg(std::string_view testo, const std::filesystem::path& casa) {
    CartelleXdg fuori;
    std::istringstream righe{std::string(testo)};
    std::string riga;
    while (std::getline(righe, riga)) {
        if (auto v = valore(riga, "XDG_DOWNLOAD_DIR", casa)) fuori.scaricati = std::move(v);
        if (auto v = valore(riga, "XDG_DESKTOP_DIR", casa)) fuori.scrivania = std::move(v);
    }
    return fuori;
}

CartelleXdg cartelleXdgUtente(const Luoghi& l) {
    const auto testo = leggiFileRegolare((l.cartellaConfig() / "user-dirs.dirs").string(), massimoByteCartelleXdg,
                                         Collegamenti::segui);
    return leggiCartelleXdg(testo.value_or(""), l.casa);
}

}  // namespace velto
