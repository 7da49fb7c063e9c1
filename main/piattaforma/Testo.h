#pragma once
// Byte strings from the outside world (tool output, file names) and the UTF-8
// that the program speaks.
#include <optional>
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
// DEL as their control pictures, C1 as "<U+00XX>"), and bytes that are not
// UTF-8 as "\xNN" (capital hex digits). Tabs stay.
std::string senzaACapo(std::string_view testo);

// The bytes with every byte that is not UTF-8 shown as "\xNN" (capital hex
// digits), as `senzaACapo` shows them, and everything else untouched: how the
// window shows a name from a foreign disk, so that two such names never look alike.
std::string conByteVisibili(std::string_view testo);

// Bytes as lowercase hex digits, two a byte, and back (nothing for anything
// but an even count of lowercase hex digits): how a name that is not UTF-8
// keeps its bytes through JSON (see PercorsoJson.h).
std::string inEsadecimale(std::string_view byte);
std::optional<std::string> daEsadecimale(std::string_view testo);

}  // namespace velto
