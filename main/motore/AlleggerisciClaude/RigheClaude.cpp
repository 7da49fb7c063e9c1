/*
 * Turns a reading of the Claude app into rows for the check: one for the total memory and the
 * number of chats, and a second only when chatFerme finds idle ones.
 */
#include "motore/AlleggerisciClaude/RigheClaude.h"

#include <limits>

#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {
namespace {

// Idle chats holding this much memory or more are worth a look.
constexpr std::uint64_t chatFermePesantiByte = 524288000;

// The test is made before adding, so a sum that would overflow stops at the largest value instead
// of wrapping to a small one.
std::uint64_t somma(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::string testoMemoria(std::uint64_t byte) { return testoByteMemoria(byte); }

std::vector<RigaRisultato> righeChatClaude(const StatoClaude& stato) {
    std::uint64_t totale = stato.memoriaApp;
    int accese = 0;
    for (const auto& c : stato.chat) {
        totale = somma(totale, c.memoria);
        // A chat started ahead adds its memory to the total but is not counted among the chats.
        accese += c.riserva ? 0 : 1;
    }
    std::vector<RigaRisultato> righe{RigaRisultato::nuova(
        rigaClaudeESueChat, testoMemoria(totale) + " · " + std::to_string(accese) + " chat", LivelloRiga::info)};
    const auto ferme = stato.chatFerme();
    if (ferme.empty()) return righe;
    std::uint64_t ferma = 0;
    for (const auto& c : ferme) ferma = somma(ferma, c.memoria);
    // Exactly 524288000 bytes already raises the row to attenzione.
    righe.push_back(RigaRisultato::nuova(rigaChatDiClaudeFerme, std::to_string(ferme.size()) + " · " + testoMemoria(ferma),
                                         ferma < chatFermePesantiByte ? LivelloRiga::info : LivelloRiga::attenzione));
    return righe;
}

}  // namespace velto
