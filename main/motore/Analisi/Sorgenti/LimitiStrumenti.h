#pragma once
// The numbers of the sources of command-line tool data and of the Claude
// app's data, in one place.
#include <cstddef>
#include <cstdint>

namespace velto::limiti {

// ~/.cache: an entry is looked at from 5 MiB.
inline constexpr std::int64_t sogliaCacheStrumentiByte = 5242880;

// Claude's virtual machine: offered after 30 idle days; dated from two levels down.
inline constexpr std::int64_t macchinaClaudeFermaGiorni = 30;
inline constexpr int profonditaDataMacchina = 2;
// Old chat folders: listed after 7 idle days, recommended from 14; dated from three levels down.
inline constexpr std::int64_t chatFermaGiorni = 7;
inline constexpr std::int64_t chatConsigliataGiorni = 14;
inline constexpr int profonditaDataChat = 3;
// A chat's short name and the names shown of its contents.
inline constexpr std::size_t nomeBreveChatCaratteri = 10;
inline constexpr std::size_t contenutoChatNomi = 4;

}  // namespace velto::limiti
