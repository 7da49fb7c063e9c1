#pragma once
// Inside the Claude desktop app's data folder: the virtual machine it downloads,
// the working folders of old chats without a project, its web engine's caches.
#include <string>

#include "motore/Analisi/StatoCorsa.h"

namespace velto {

void guardaAppClaude(const ContestoCorsa& corsa, VociDellaCorsa& voci);

// One directory met by the walk of the chats' folder: adds the item of an old
// chat folder; true when the walk may go down into it (never into a chat folder).
bool guardaCartellaChat(const std::string& percorso, VociDellaCorsa& voci);

}  // namespace velto
