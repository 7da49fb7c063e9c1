#pragma once
// Velto's app icon drawn: the image at a pixel size, the icon every window
// carries, and the files of the hicolor theme that the launcher names.
#include <QIcon>
#include <QImage>

#include <array>
#include <filesystem>

namespace velto {

// The sizes the theme gets as images (its "apps" folders); the SVG covers the rest.
inline constexpr std::array<int, 8> misureIconaVelto{16, 22, 24, 32, 48, 64, 128, 256};

QImage immagineIconaVelto(int lato);

// Every size of the theme's, so the window system picks the one it shows.
QIcon iconaVelto();

// Writes <cartella>/<n>x<n>/apps/<id>.png for each size and
// <cartella>/scalable/apps/<id>.svg; false when a file could not be written.
bool scriviIconeVelto(const std::filesystem::path& cartella);

}  // namespace velto
