#pragma once
// The helper's own log: one line per action, appended with one write so lines
// of simultaneous calls never mix.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace velto {

using RegistroAiutante = std::function<void(const std::string& messaggio)>;

// The line for a message: ISO-8601 UTC time to the second with "Z", a blank,
// the message on one line (senzaACapo: line breaks as "⏎", bytes that are not
// UTF-8 as "\xNN"), a line feed. The names in a message are written as every
// log of Velto writes a name (nomeSenzaEquivoci), where they enter it.
std::string rigaRegistro(std::chrono::system_clock::time_point quando, const std::string& messaggio);

// Appends the message to the log under the system root (its folder made when
// missing); failures are dropped without a word.
void annotaRegistro(const std::string& messaggio);

// Appends a whole line to the log file. A log that the line would take past
// `massimoByte` becomes "<name>.1" first (the previous ".1" goes), so the log
// keeps between one and two times that of its newest lines and never grows
// without bound; simultaneous writers of several processes agree through a
// lock on the file. Never through a link, in a folder that is not a folder of
// this process's user or in one that a link stands for.
void annotaRigaIn(const std::string& file, const std::string& riga, std::size_t massimoByte);

}  // namespace velto
