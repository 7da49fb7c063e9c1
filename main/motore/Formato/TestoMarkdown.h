#pragma once
// The log is Markdown, and its lines hold outside names: a name like
// "<u>x</u>", "# titolo", "*a*" or "`b`" must read as its own characters in a
// Markdown viewer as in a text editor. The characters that would start markup
// where they stand are escaped with a backslash, and only those, so the line
// stays easy to read as plain text.
#include <string>
#include <string_view>

namespace velto {

// A line (a section's title or a "- " line's text, already written by the one
// escaping of names) as Markdown shows it literally: a backslash before an
// ASCII punctuation mark, and every ` * [ ] < # & |, get a backslash; so
// does "_" unless it stands inside a word (where it starts no emphasis) and "~"
// unless it opens a path ("~/"); at the text's start, the mark that would open
// a list, a quote or a rule ("-", "+", ">", "=", the "." or ")" after "1").
std::string perMarkdown(std::string_view testo);

// The text back from what `perMarkdown` wrote.
std::string daMarkdown(std::string_view scritto);

}  // namespace velto
