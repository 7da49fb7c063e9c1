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
// A name, path or command from outside (a file, a desktop entry, a process,
// an archive entry), or a line that holds one, as every place shows it: the
// log, the window, the panel and the notifications. Nothing in it can hide,
// start a line of its own or turn the order of what follows, so one name never
// passes itself off as another:
// - every line-breaking character (LF, CR, VT, FF, the separators FS GS RS,
//   NEL, U+2028, U+2029) as "⏎";
// - the other C0 controls (tab among them) and DEL as "\xNN", and every byte
//   that is not UTF-8 the same way (capital hex digits);
// - the C1 controls, the direction marks, embeddings, overrides and isolates
//   (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), the zero-width
//   characters (U+200B-U+200D, U+2060, U+FEFF) and the other format characters
//   that belong to no script (soft hyphen, invisible operators, tags) as
//   "\u{XXXX}".
// Letters of every script stay as they are. The text shown changes, never the
// data: a path used to act on a file keeps its bytes.
std::string senzaACapo(std::string_view testo);

// The one way an outside name (a file, a path, an app, a process, a service,
// a chat, a rule, an entry's command) is shown, whatever the view: a row, a
// label and its accessible name, a sentence, an alert, a line of the log. As
// `senzaACapo`, except that the escapes never meet a look-alike, so two
// different names never show alike:
// - only LF is "⏎"; CR, VT, FF, FS, GS, RS show as "\xNN", NEL, U+2028 and
//   U+2029 as "\u{XXXX}", and a "⏎" of the name's own as "\u{23CE}";
// - an escape always starts with a backslash ("\xNN", "\u{XXXX}"); a
//   backslash of the name's own is doubled where it would otherwise read as
//   one's start, that is before a backslash, an "x", a "u" or an escape
//   ("a\u{202E}" typed shows "a\\u{202E}", "\\x07" shows "\\\\x07"), and
//   shows as it is elsewhere ("C:\fattura.exe" reads "C:\fattura.exe").
// Read left to right, a doubled backslash is the name's, a lone one before
// "x" or "u" starts an escape, any other is the name's: each shown text comes
// from one name only. Bytes that are not UTF-8 show as "\xNN" (never U+FFFD),
// so two such names stay apart as well.
// `senzaACapo` and `conByteVisibili` leave what it writes as it is: a line
// that holds a name written so shows it so in the window and the log alike.
// A name goes through it once, where it enters a text; a command to copy
// keeps its shell quoting instead.
std::string nomeSenzaEquivoci(std::string_view nome);

// As `senzaACapo`, except that LF keeps breaking the line: for a text of
// several lines that holds outside names (the window's paragraphs).
std::string conByteVisibili(std::string_view testo);

// Bytes as lowercase hex digits, two a byte, and back (nothing for anything
// but an even count of lowercase hex digits): how a name that is not UTF-8
// keeps its bytes through JSON (see PercorsoJson.h).
std::string inEsadecimale(std::string_view byte);
std::optional<std::string> daEsadecimale(std::string_view testo);

}  // namespace velto
