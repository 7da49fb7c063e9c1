#pragma once
// The numbers of the AI-junk analysis, in one place, with their units.
#include <chrono>
#include <cstdint>

namespace velto::limitiAI {

// No item frees less than this.
inline constexpr std::int64_t sogliaVoceByte = 1048576;
// Model files and folders in the places of the other model tools start here.
inline constexpr std::int64_t sogliaModelloLuoghiByte = 52428800;

// Claude desktop: chat work folders idle this long are offered; the virtual
// machine unused this long is offered, otherwise shown.
inline constexpr std::int64_t giorniChatDesktopFerma = 7;
inline constexpr int profonditaChatDesktop = 3;
inline constexpr std::int64_t giorniMacchinaVirtuale = 30;
inline constexpr int profonditaMacchinaVirtuale = 2;
inline constexpr std::size_t caratteriNomeChat = 10;

// Claude Code: temporary chat folders and agents' worktrees.
inline constexpr std::int64_t giorniTemporaneiChat = 3;
inline constexpr int profonditaTemporaneiChat = 4;
inline constexpr std::int64_t giorniWorktreeRecente = 6;
inline constexpr int profonditaWorktree = 2;
inline constexpr double finestraStatoClaudeSecondi = 0.3;

// The page's cleaning spends at least this long on each step, so the work can be followed.
inline constexpr double minimoPassoPuliziaSecondi = 0.4;

// git in a downloaded project: stopped after this long, its output cut here.
inline constexpr std::chrono::milliseconds limiteGit{10000};
inline constexpr std::size_t massimoUscitaGitByte = 65536;

// Codex leftovers and model dates.
inline constexpr int profonditaResti = 2;
inline constexpr int profonditaModelloLMStudio = 2;
inline constexpr int profonditaModelloHuggingFace = 3;

// Files that other programs write are read only up to this size.
inline constexpr std::int64_t massimoManifestoByte = 1048576;
inline constexpr std::int64_t massimoInfoPlistByte = 1048576;

// The walk of the home for instruction files: how deep and how many entries.
inline constexpr int profonditaRicercaProgetti = 12;
inline constexpr std::int64_t massimoVociRicercaProgetti = 500000;

}  // namespace velto::limitiAI
