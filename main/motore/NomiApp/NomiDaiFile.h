#pragma once
// The names an app's file or its desktop integration give it, for an app
// whose desktop entry does not name it.
#include <string>
#include <string_view>

namespace velto {

// An AppImage's app name as its file writes it: the words before the version
// or the architecture, without ".AppImage" ("Obsidian-1.5.3.AppImage" → "Obsidian").
std::string nomeMostratoDellAppImage(const std::string& file);

// The app's name inside a desktop integration's own name: "appimagekit-<name>",
// "appimagekit_<hash>-<name>" or "appimagekit_<hash>_<name>", lowercased;
// empty for any other name.
std::string nomeDellIntegrazione(const std::string& nome);

// The display name of a bundle: its last path component without its ".app" ending.
std::string nomeDaPercorsoApp(std::string_view percorso);

}  // namespace velto
