#pragma once
// The helper's own log: one line per action, appended with one write so lines
// of simultaneous calls never mix.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velto {

using RegistroAiutante = std::function<void(const std::string& messaggio)>;

// The line for a message: ISO-8601 UTC time to the second with "Z", a blank,
// the message on one line (senzaACapo: line breaks as "⏎", bytes that are not
// UTF-8 as "\xNN"), a line feed; never longer than `massimoByteRiga`, cut
// with "…", so no caller's text takes more room than that. The names in a
// message are written as every log of Velto writes a name
// (nomeSenzaEquivoci), where they enter it.
std::string rigaRegistro(std::chrono::system_clock::time_point quando, const std::string& messaggio);
inline constexpr std::size_t massimoByteRiga = 512;
// The message cut to fit one line, at a character boundary, with "…".
std::string tagliataPerRiga(std::string messaggio, std::size_t massimo = massimoByteRiga);

// Appends the message to the log under the system root (its folder made when
// missing); failures are dropped without a word.
void annotaRegistro(const std::string& messaggio);
// Appends the line of something changed to the history of the actions,
// beside the log: rotated by its own size, so refusals never roll it out.
void annotaAzione(const std::string& messaggio);

// Appends a whole line to the log file. A log that the line would take past
// `massimoByte` becomes "<name>.1" first (the previous ".1" goes), so the log
// keeps between one and two times that of its newest lines and never grows
// without bound; simultaneous writers of several processes agree through a
// lock on the file. Never through a link, in a folder that is not a folder of
// this process's user or in one that a link stands for.
void annotaRigaIn(const std::string& file, const std::string& riga, std::size_t massimoByte);

// Repeated refusals of one process are counted, not written one by one: its
// first refusal is written whole, then one line at the 10th, 100th, 1000th…
// with the count, and what is left untold once the listener ends.
class ContaRifiuti {
public:
    // The line to write for this refusal of the process named by `chi`, or nothing.
    std::optional<std::string> conta(const std::string& chi, const std::string& riga);
    // The lines for the counts not yet written; the counts start again.
    std::vector<std::string> restanti();
    // Processes kept apart at most; past them all count as one.
    static constexpr std::size_t massimoProcessi = 1024;

private:
    struct Voce {
        std::uint64_t visti = 0;
        std::uint64_t scritti = 0;
        std::string ultima;
    };
    static std::string rigaConto(const std::string& chi, const Voce& v);
    std::mutex blocco_;
    std::map<std::string, Voce> voci_;
};

}  // namespace velto
