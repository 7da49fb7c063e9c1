#pragma once
// The desktop's own names for the user's download and desktop folders (the
// file that `xdg-user-dir` reads), so a home whose folders are "Scaricati"
// and "Scrivania" is watched where its files arrive.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

struct Luoghi;

struct CartelleXdg {
    std::optional<std::string> scaricati;   // XDG_DOWNLOAD_DIR
    std::optional<std::string> scrivania;   // XDG_DESKTOP_DIR
};

// From `user-dirs.dirs` in the config folder of `l` ($XDG_CONFIG_HOME, else
// ~/.config, as `Luoghi` reads it); a folder that is the home itself or lies
// outside it is left out.
CartelleXdg cartelleXdgUtente(const Luoghi& l);
// The same from the file's text.
CartelleXdg leggiCartelleXdg(std::string_view testo, const std::filesystem::path& casa);

}  // namespace velto
