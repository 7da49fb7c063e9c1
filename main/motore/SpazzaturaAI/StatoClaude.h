#pragma once
// One reading of the Claude desktop app and of what its chats leave on disk:
// the running chats, the app's own memory, the old file history, the idle
// transcripts that can be packed and the archives already packed. The reader
// is in motore/AlleggerisciClaude; the AI-junk analysis carries a reading.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Orologio.h"

namespace velto {

// One running chat of the app: a process of its own.
struct ChatAccesa {
    int pid = 0;
    std::uint64_t avvio = 0;               // start tick: the pid names this process only while it matches
    std::optional<std::string> sessione;   // from its command line
    std::string titolo;
    std::string cartella;                  // working folder; empty when unreadable
    std::uint64_t memoria = 0;             // bytes, with its descendants
    double cpu = 0;                        // percent of one core over the sampling window
    std::optional<Orologio::Istante> ultimaAttivita;
    bool riserva = false;                  // a spare chat the app keeps ready
    bool aspettaTe = false;                // interrupted, waits for the person
    bool operator==(const ChatAccesa&) const = default;
};

struct StatoClaude {
    bool aperto = false;
    std::vector<ChatAccesa> chat;
    std::uint64_t memoriaApp = 0;
    std::vector<std::string> storico;           // file-history folders to remove
    std::int64_t byteStorico = 0;               // file history older than a week
    std::vector<std::string> daImpacchettare;   // ".jsonl" transcripts to pack
    std::int64_t byteDaImpacchettare = 0;       // idle chats that can be packed
    std::vector<std::string> impacchettate;     // ".tar.xz" archives already packed
    std::int64_t byteImpacchettate = 0;
    bool operator==(const StatoClaude&) const = default;

    // The chats idle for more than half an hour: not spare, not waiting, below 0.5 % of a core.
    std::vector<ChatAccesa> chatFerme() const;
};

// One chat idle by that rule.
bool chatFerma(const ChatAccesa& chat);

// Reads the chats' state, measuring their processor use over `finestraSecondi`.
using LettoreStatoClaude = std::function<StatoClaude(double finestraSecondi)>;
// The reader of this build (motore/AlleggerisciClaude).
StatoClaude leggiStatoClaude(double finestraSecondi);

}  // namespace velto
