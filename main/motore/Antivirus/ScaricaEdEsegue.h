#pragma once
// The first step of most attacks on Linux machines: a command that downloads
// code (curl, wget) and hands it straight to a shell, so that no file is left
// to look at.
#include <string_view>

namespace velto {

// The command line pipes a download into a shell ("curl … | sh", "wget -O- … | sudo bash").
bool scaricaEdEsegue(std::string_view comando);

}  // namespace velto
