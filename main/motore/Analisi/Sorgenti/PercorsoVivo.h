#pragma once
// Things a running program is using by their very kind, whatever their age.
#include <string>

namespace velto {

// True for a socket, a FIFO or a device, and for a folder that holds a socket
// anywhere inside it on its own volume (links are not followed).
bool percorsoVivo(const std::string& percorso);

}  // namespace velto
