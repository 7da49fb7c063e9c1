#pragma once
// Programs that run other programs (sh, python3, java…): their names say
// nothing of the app, and their folders (~/.cache/python3…) belong to
// everything they run. The cache owners and the uninstaller both ask.
#include <string>

namespace velto {

bool eInterprete(const std::string& nome);

}  // namespace velto
