#pragma once
// A Linux home and system whose apps every view must name alike: an AppImage
// whose desktop entry names it otherwise than its file, a Debian package's
// app named in Italian, a Flatpak, and two apps called "Note" (a Flatpak and
// a package), with login entries and a package database that knows the two
// packages.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace velto::prova {

// Where the AppImage lies, as its entry names it (under the system root).
inline constexpr const char* appImageDiProva = "/opt/apps/Gestore-Fatture-2.1-x86_64.AppImage";

void scriviCasaConApp(const std::filesystem::path& casa, const std::filesystem::path& radice);

// What every view must call each app ("gestore", "ritocco", "lettore",
// "note-flatpak", "note-debian"), and the names no view may give them: the
// AppImage's file's, the untranslated ones, a package's own, a bare "Note".
const std::map<std::string, std::string>& nomiAttesiDelleApp();
const std::set<std::string>& nomiVietatiDelleApp();

}  // namespace velto::prova
