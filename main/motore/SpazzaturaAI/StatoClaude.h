#pragma once
// The reading of the Claude desktop chats that the AI-junk analysis carries:
// how much of them can be lightened. The chats' own reader fills it; until it
// exists here, nothing reads as lightenable.
#include <cstdint>
#include <functional>

namespace velto {

struct StatoClaude {
    std::int64_t byteStorico = 0;          // file history older than a week
    std::int64_t byteDaImpacchettare = 0;  // idle chats that can be packed
    bool operator==(const StatoClaude&) const = default;
};

// Reads the chats' state, measuring their processor use over `finestraSecondi`.
using LettoreStatoClaude = std::function<StatoClaude(double finestraSecondi)>;
// The reader of this build: nothing to lighten.
StatoClaude leggiStatoClaude(double finestraSecondi);

}  // namespace velto
