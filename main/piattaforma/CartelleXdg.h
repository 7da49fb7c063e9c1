#pragma once
// The desktop's own names for the user's folders (the file that
// `xdg-user-dir` reads), so a home whose folders are "Scaricati" and
// "Scrivania" is watched and scanned where its files arrive. Readers take
// them through `Luoghi::cartelleUtente`, which adds the English names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct Luoghi;

// The user's own folders that the desktop names in user-dirs.dirs.
enum class CartellaUtente { scaricati, scrivania, documenti, immagini, video, musica };

// The user's folders of one kind, as absolute paths without a final "/": the
// desktop's own (XDG_DOWNLOAD_DIR of user-dirs.dirs in the config folder of
// `l`, "~/Scaricati" on an Italian desktop) first, then the English names
// ("Downloads"; "Videos" and "Movies") that exist as folders, each once. With
// no desktop name the first English name stands even when missing, as the
// desktop's default. Every reader of the downloads, desktop, documents,
// pictures or videos asks here, so the antivirus, the space sources, the
// protections and the watchdog agree.
std::vector<std::filesystem::path> cartelleUtente(const Luoghi& l, CartellaUtente tipo);

struct CartelleXdg {
    std::optional<std::string> scaricati;   // XDG_DOWNLOAD_DIR
    std::optional<std::string> scrivania;   // XDG_DESKTOP_DIR
    std::optional<std::string> documenti;   // XDG_DOCUMENTS_DIR
    std::optional<std::string> immagini;    // XDG_PICTURES_DIR
    std::optional<std::string> video;       // XDG_VIDEOS_DIR
    std::optional<std::string> musica;      // XDG_MUSIC_DIR
};

// From `user-dirs.dirs` in the config folder of `l` ($XDG_CONFIG_HOME, else
// ~/.config, as `Luoghi` reads it); a folder that is the home itself or lies
// outside it is left out.
CartelleXdg cartelleXdgUtente(const Luoghi& l);
// The same from the file's text.
CartelleXdg leggiCartelleXdg(std::string_view testo, const std::filesystem::path& casa);

}  // namespace velto
