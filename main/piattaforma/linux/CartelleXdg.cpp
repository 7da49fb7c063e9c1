/*
 * Lists the folders of one kind, such as downloads or pictures, in the user's home. The desktop's
 * user-dirs.dirs is parsed line by line into one optional path per kind; the list then starts with
 * the configured folder and goes on with the English names, without repeats. Text that could not
 * be read counts as empty, so the English default still comes out.
 */
#include "piattaforma/CartelleXdg.h"

#include <algorithm>
#include <sstream>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// user-dirs.dirs is a few lines; a FIFO or a huge file in its place is not read.
constexpr std::size_t massimoByteCartelleXdg = 64 * 1024;

// `"$HOME/Scaricati"` or `"/abs/path"`; only folders inside the home count.
std::optional<std::string> valore(std::string_view riga, std::string_view chiave, const std::filesystem::path& casa) {
    // After the key come at least "=" and two quotes, hence the 3: XDG_MUSIC_DIR has 13
    // characters, so a shorter line than 16 holds no value. A commented or indented line does not
    // start with the key and is passed over.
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
    // The slash at the end keeps "/home/u2/x" from passing as inside "/home/u". It also refuses
    // the home itself: "$HOME/" loses its final slash above and no longer starts with the base.
    const std::string base = casa.string() + "/";
    if (!percorso.starts_with(base) || percorso.find("/..") != std::string::npos) return std::nullopt;
    return percorso;
}

// The English names of each kind, the first being the desktop's default.
std::vector<std::string_view> nomiInglesi(CartellaUtente tipo) {
    switch (tipo) {
        case CartellaUtente::scaricati: return {"Downloads"};
        case CartellaUtente::scrivania: return {"Desktop"};
        case CartellaUtente::documenti: return {"Documents"};
        case CartellaUtente::immagini: return {"Pictures"};
        case CartellaUtente::video: return {"Videos", "Movies"};
        case CartellaUtente::musica: return {"Music"};
    }
    return {};
}

// The reference points into `x`, which must outlive its use.
const std::optional<std::string>& nomeDelDesktop(const CartelleXdg& x, CartellaUtente tipo) {
    switch (tipo) {
        case CartellaUtente::scaricati: return x.scaricati;
        case CartellaUtente::scrivania: return x.scrivania;
        case CartellaUtente::documenti: return x.documenti;
        case CartellaUtente::immagini: return x.immagini;
        case CartellaUtente::video: return x.video;
        case CartellaUtente::musica: break;
    }
    return x.musica;
}

}  // namespace

CartelleXdg leggiCartelleXdg(std::string_view testo, const std::filesystem::path& casa) {
    CartelleXdg fuori;
    std::istringstream righe{std::string(testo)};
    std::string riga;
    while (std::getline(righe, riga)) {
        // A later valid line for the same key replaces the earlier one, while an invalid one
        // leaves it as it was.
        if (auto v = valore(riga, "XDG_DOWNLOAD_DIR", casa)) fuori.scaricati = std::move(v);
        if (auto v = valore(riga, "XDG_DESKTOP_DIR", casa)) fuori.scrivania = std::move(v);
        if (auto v = valore(riga, "XDG_DOCUMENTS_DIR", casa)) fuori.documenti = std::move(v);
        if (auto v = valore(riga, "XDG_PICTURES_DIR", casa)) fuori.immagini = std::move(v);
        if (auto v = valore(riga, "XDG_VIDEOS_DIR", casa)) fuori.video = std::move(v);
        if (auto v = valore(riga, "XDG_MUSIC_DIR", casa)) fuori.musica = std::move(v);
    }
    return fuori;
}

CartelleXdg cartelleXdgUtente(const Luoghi& l) {
    const auto testo = leggiFileRegolare((l.cartellaConfig() / "user-dirs.dirs").string(), massimoByteCartelleXdg,
                                         Collegamenti::segui);
    return leggiCartelleXdg(testo.value_or(""), l.casa);
}

std::vector<std::filesystem::path> cartelleUtente(const Luoghi& l, CartellaUtente tipo) {
    namespace fs = std::filesystem;
    std::vector<fs::path> cartelle;
    const auto aggiungi = [&](fs::path p) {
        if (std::find(cartelle.begin(), cartelle.end(), p) == cartelle.end()) cartelle.push_back(std::move(p));
    };
    const CartelleXdg xdg = cartelleXdgUtente(l);
    if (const auto& delDesktop = nomeDelDesktop(xdg, tipo)) aggiungi(*delDesktop);
    for (const std::string_view nome : nomiInglesi(tipo)) {
        fs::path p = l.casa / nome;
        std::error_code ec;
        // With nothing configured the first name goes in even if no such folder exists, so a known
        // kind never gives an empty list. Further names need a real folder, not a link: for
        // videos, "Videos" is added unseen and "Movies" only if it is there.
        if (cartelle.empty() || fs::is_directory(fs::symlink_status(p, ec))) aggiungi(std::move(p));
    }
    return cartelle;
}

}  // namespace velto
