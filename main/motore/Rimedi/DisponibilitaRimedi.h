#pragma once
// Whether a remedy can run on this computer, asked before it is offered: what
// it works on must be here. The answer reads only what is on disk and runs
// nothing, so the page can ask it whenever it opens.
#include <optional>
#include <string>

namespace velto {

// Absent when the remedy ("dns") can run here; else why not, in the words its
// card shows in place of its button.
std::optional<std::string> motivoNonDisponibile(const std::string& rimedio);

}  // namespace velto
