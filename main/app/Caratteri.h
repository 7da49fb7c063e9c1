#pragma once
// The app's own faces, registered for this process from the resource folder
// "Caratteri" before any view is drawn.
#include <filesystem>
#include <string>
#include <vector>

namespace velto {

// The font files to register, in ascending name order: extension "otf", and
// "ttf" because the faces Velto can ship on Linux come as TrueType.
std::vector<std::filesystem::path> fileCaratteri(const std::filesystem::path& cartella);

// Registers them with the application's font database; needs the application object.
void registraCaratteri();

// One line per file of the last registration: "<name>: registrato" or "<name>: errore <code>".
const std::vector<std::string>& righeRegistrazioneCaratteri();

}  // namespace velto
