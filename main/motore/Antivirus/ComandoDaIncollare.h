#pragma once
// The command that a text of Velto gives the person to paste in the Terminal,
// when it gives one: what a copy of that text takes, so the paste is the
// command alone and not the sentence around it, whose apostrophes would open
// quotes in the shell.
#include <optional>
#include <string>
#include <string_view>

namespace velto {

// The command `testo` ends with (before its full stop, when it has one), after `primaDelComando`. A file's name in the
// text may hold those very words and what follows them: a stretch is taken
// only when it is, whole, one of the commands Velto writes, with its path
// quoted exactly as Velto quotes one. None when the text gives no command.
std::optional<std::string> comandoDaIncollare(std::string_view testo);

// The path that `parola` stands for when it is exactly what
// `percorsoPerIlTerminale` writes for it; none for any other word.
std::optional<std::string> percorsoDalTerminale(std::string_view parola);

}  // namespace velto
