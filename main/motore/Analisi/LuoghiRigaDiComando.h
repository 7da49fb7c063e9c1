#pragma once
// Where command-line tools keep their programs and data in the home: the
// folders a program may be installed in, Claude Code's versions and launcher,
// and the model stores and package caches that several readers share.
#include <array>
#include <string_view>

namespace velto::luoghiRiga {

// Folders of the system (under the system root) and of the home (relative)
// where a command-line program may be installed, in the order they are tried.
inline constexpr std::array<std::string_view, 2> cartelleProgrammiDiSistema{"/opt/homebrew/bin", "/usr/local/bin"};
inline constexpr std::array<std::string_view, 3> cartelleProgrammiInCasa{".local/bin", ".npm-global/bin", ".bun/bin"};

// Claude Code, relative to the home.
inline constexpr std::string_view versioniClaudeCode = ".local/share/claude/versions";
inline constexpr std::string_view lanciatoreClaudeCode = ".local/bin/claude";

// Model stores and package caches, relative to the home.
inline constexpr std::string_view modelliOllama = ".ollama/models";
inline constexpr std::string_view modelliLMStudio = ".lmstudio/models";
inline constexpr std::string_view modelliLMStudioInCache = ".cache/lm-studio/models";
inline constexpr std::string_view hubHuggingFace = ".cache/huggingface/hub";
inline constexpr std::string_view cacheNpx = ".npm/_npx";
inline constexpr std::string_view cacheUv = ".cache/uv";
inline constexpr std::string_view cacheBun = ".bun/install/cache";

}  // namespace velto::luoghiRiga
