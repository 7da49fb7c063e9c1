#pragma once
// The helper's own log: one line per action, appended with one write so lines
// of simultaneous calls never mix.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
// `tieniDelVecchio`, when given, names the lines of the old "<name>.1" that
// stay: the new ".1" is they and the log, written whole, so what it keeps is
// rolled out only by lines of its own kind (once they pass twice the bound).
using RigaDaTenere = std::function<bool(std::string_view messaggio)>;
void annotaRigaIn(const std::string& file, const std::string& riga, std::size_t massimoByte,
                  const RigaDaTenere& tieniDelVecchio = {});
// A line of the history of the actions that tells a switch of a service (on,
// off, stopped, or their count in a minute): every other line of it is a
// move, a put-back or a removal, which such lines never roll out.
bool rigaDiServizio(std::string_view messaggio);
inline constexpr std::string_view prefissoSpento = "spento system/";
inline constexpr std::string_view prefissoAcceso = "acceso system/";
inline constexpr std::string_view prefissoFermato = "fermato system/";
inline constexpr std::string_view prefissoCambi = "cambi di system/";

}  // namespace velto
