/*
 * Reads the state of Claude once on a detached thread, times the reading and writes it as a text
 * report, which ends the process. The report goes from totals to one line per running chat, then
 * to the archive counts. Memory sums and their display are clamped at the largest value, so a huge
 * figure never wraps to a small one.
 */
#include "Prove/MisuraClaude.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <thread>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/Utilita.h"

namespace velto::Prove {
namespace {

inline constexpr double campionamentoCpuSecondi = 1.5;

// The test is made by subtraction, which cannot wrap, before any addition. On a scale ending at
// 255, 200 and 60 give 255, because 200 is above 255 - 60 = 195.
std::uint64_t somma(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// `testoByte` is given a signed number, so larger values are cut to the signed maximum instead of
// turning negative in the cast.
std::string memoria(std::uint64_t byte) {
    constexpr auto massimo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return testoByte(static_cast<std::int64_t>(byte < massimo ? byte : massimo), StileByte::memoria);
}

std::uint64_t memoriaDi(const std::vector<ChatAccesa>& chat) {
    std::uint64_t totale = 0;
    for (const auto& c : chat) totale = somma(totale, c.memoria);
    return totale;
}

// The reserve test comes first, so a reserve chat is shown as "riserva" even when `chatFerma`
// would hold for it.
std::string statoChat(const ChatAccesa& c) {
    if (c.riserva) return "riserva";
    return chatFerma(c) ? "FERMA" : "attiva";
}

// Whole minutes, with the rest dropped: 119 seconds read "1 min fa". A chat with no known last
// activity gives "?".
std::string inattivita(const ChatAccesa& c) {
    if (!c.ultimaAttivita) return "?";
    const auto minuti = std::chrono::duration_cast<std::chrono::minutes>(orologio().adesso() - *c.ultimaAttivita);
    return std::to_string(minuti.count()) + " min fa";
}

// "/home/progetti/velto" gives "velto", a name without a slash is returned whole, and a path
// ending in a slash gives an empty string.
std::string ultimaParte(const std::string& cartella) {
    const auto barra = cartella.rfind('/');
    return barra == std::string::npos ? cartella : cartella.substr(barra + 1);
}

}  // namespace

std::vector<std::string> righeClaude(const StatoClaude& s, double secondi) {
    char tempo[32];
    std::snprintf(tempo, sizeof tempo, "%.1f", secondi);
    const std::uint64_t chat = memoriaDi(s.chat);
    // Taken once, so the count of idle chats and their memory in the same line come from the same
    // list.
    const auto ferme = s.chatFerme();
    std::vector<std::string> righe{
        std::string("aperto: ") + (s.aperto ? "true" : "false") + " · tempo " + tempo + " s",
        "memoria: app " + memoria(s.memoriaApp) + " + chat " + memoria(chat) + " = " +
            memoria(somma(s.memoriaApp, chat)),
        "chat accese: " + std::to_string(s.chat.size()) + ", ferme: " + std::to_string(ferme.size()) + " (" +
            memoria(memoriaDi(ferme)) + ")",
    };
    for (const auto& c : s.chat)
        righe.push_back("  " + statoChat(c) + "\t" + memoria(c.memoria) + "\t" + testoPercentuale(c.cpu) + "\t" +
                        inattivita(c) + "\t" + c.titolo + "\t" + ultimaParte(c.cartella));
    righe.push_back("storico oltre 7 giorni: " + std::to_string(s.storico.size()) + " cartelle, " +
                    testoByte(s.byteStorico));
    righe.push_back("chat da impacchettare: " + std::to_string(s.daImpacchettare.size()) + ", " +
                    testoByte(s.byteDaImpacchettare));
    righe.push_back("già impacchettate: " + std::to_string(s.impacchettate.size()) + ", " +
                    testoByte(s.byteImpacchettate));
    return righe;
}

bool avviaMisuraClaude(const ArgomentiProve& a) {
    const auto file = a.dopo("--claude");
    if (!file) return false;
    // The lambda owns a copy of the path, as `a` and the local `file` may be gone before the
    // reading finishes.
    std::thread([file = *file] {
        const auto inizio = std::chrono::steady_clock::now();
        const StatoClaude stato = AlleggerisciClaude::leggiStato(campionamentoCpuSecondi);
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        scriviEsitoEdEsci(righeClaude(stato, secondi), file);
    }).detach();
    return true;
}

}  // namespace velto::Prove
