#pragma once
// The process's argument list after the start-up filter. Every reader of
// arguments reads this list; the unfiltered one is never consulted again.
#include <string>
#include <vector>

namespace velto {

const std::vector<std::string>& argomentiProcesso();
void impostaArgomentiProcesso(std::vector<std::string> argomenti);

}  // namespace velto
