#pragma once
// Byte strings from the outside world (tool output, file names) and the UTF-8
// that the program speaks.
#include <string>
#include <string_view>

namespace velto {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool eUtf8Valido(std::string_view byte);
// The bytes with every invalid sequence replaced by U+FFFD, one per maximal bad
// subpart, the way Foundation's lossy decoding does.
std::string riparaUtf8(std::string_view byte);
// A name spliced into a log line: every line-breaking character (LF, CR, VT,
// FF, the separators FS GS RS, NEL, U+2028, U+2029) shown as "⏎", so none can
// start a line of its own; other control characters shown visibly (C0 and
// DEL as their control pictures, C1 as "<U+00XX>"). Tabs stay.
std::string senzaACapo(std::string_view testo);

}  // namespace velto
