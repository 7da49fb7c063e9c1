#pragma once
// Whether a remedy can run on this computer, asked before it is offered: what
// it works on or with must be here. The answer reads only what is on disk and
// runs nothing, so the page can ask it whenever it opens.
#include <optional>
#include <string>

namespace velto {

// Absent when the remedy ("mail", "dns", "spotlight") can run here; else why
// not. A remedy that cannot run here is not offered.
std::optional<std::string> motivoNonDisponibile(const std::string& rimedio);

}  // namespace velto
