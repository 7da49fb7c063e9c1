#pragma once
// Small tests and lists that every AI scanner shares.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "motore/Formato/ConfrontaNumerico.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

// Names whose presence marks a folder as a project made with an agent.
inline constexpr std::array<std::string_view, 6> segniDiAgente{".claude",  "CLAUDE.md", "AGENTS.md",
                                                                ".cursor",  ".codex",    ".cursorrules"};
// Cache folders inside an app's support folder.
inline constexpr std::array<std::string_view, 11> cartelleDiCache{
    "Cache",           "Code Cache",        "GPUCache",          "CachedData",
    "CachedExtensionVSIXs", "GraphiteDawnCache", "DawnGraphiteCache", "DawnWebGPUCache",
    "Shared Dictionary",    "logs",              "Crashpad/completed"};

// True when an app with this bundle identifier is installed: a bundle in the
// Applications folders whose Info.plist names it, or a desktop entry of that id.
bool appInstallata(const std::string& bundle);
// True when `nome` exists (any type, links not followed) in one of the folders
// where command-line programs are installed.
bool comandoInstallato(const std::string& nome);

// lstat succeeds / lstat says directory.
bool esiste(const std::string& percorso);
bool cartellaVera(const std::string& percorso);

// The whole file when it is a regular file (link not followed) of at most `massimoByte`.
std::optional<std::string> leggiFileLimitato(const std::string& percorso, std::int64_t massimoByte);

}  // namespace velto
