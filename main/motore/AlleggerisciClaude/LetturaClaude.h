#pragma once
// Reading what the Claude desktop app is doing and what its chats leave on
// disk. Every call reads afresh and keeps nothing; every failure narrows the
// answer (an empty list, an absent value, 0) and nothing throws.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/SpazzaturaAI/StatoClaude.h"
#include "piattaforma/Processi.h"

namespace velto::AlleggerisciClaude {

struct Sessione {
    std::string titolo;
    std::optional<Orologio::Istante> attivita;
    bool aspetta = false;
};
using TabellaSessioni = std::map<std::string, Sessione>;

// ~/.claude, the app's sessions folder and Velto's folder of packed chats, from the home of the places.
std::string cartellaClaude();
std::string cartellaSessioni();
std::string cartellaImpacchettate();

// The whole reading; blocks for the sampling window.
StatoClaude leggiStato(double finestraSecondi, const TabellaProcessi& processi = TabellaProcessi());

// The app's process here: the user's oldest process named "claude-desktop" or "Claude".
std::optional<int> processoApp(const TabellaProcessi& processi);

struct ChatTrovate {
    std::vector<ChatAccesa> chat;
    std::uint64_t memoriaApp = 0;
};
// The chats under the app's process `app`: processes named "claude" whose
// parent is named "disclaimer"; sampled twice, `finestraSecondi` apart.
ChatTrovate leggiChat(int app, double finestraSecondi, const TabellaProcessi& processi);

// Adds the session ids of one session file (relative to the sessions folder).
void leggiSessione(const std::string& relativo, TabellaSessioni& tabella);
// The modification time of the session's transcript under ~/.claude/projects.
std::optional<Orologio::Istante> dataConversazione(const std::string& sessione);

// File-history folders untouched for more than 7 days, and what removing them frees.
std::pair<std::vector<std::string>, std::int64_t> storicoVecchio(const std::set<std::string>& inUso);
// Transcripts untouched for more than 14 days (companion folders included), and their bytes.
std::pair<std::vector<std::string>, std::int64_t> chatDaImpacchettare(const std::set<std::string>& inUso);
// Every ".tar.xz" under the folder, at any depth.
std::vector<std::string> archiviImpacchettati(const std::string& cartella);

// The session a chat resumes: "--resume X", "--resume=X", "--session-id X"
// or "--session-id=X", the earliest token deciding.
std::optional<std::string> sessioneDaArgomenti(const std::string& argomenti);

}  // namespace velto::AlleggerisciClaude
