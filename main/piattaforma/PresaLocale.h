#pragma once
// Connections to local sockets: the client side of a service that listens on
// a socket file, with the listener's owner checked, and the probe of whether
// anyone answers on a socket at all.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "piattaforma/Descrittore.h"

namespace velto {

// A connection to the socket at `presa`, made before `scadenza`, whose listener
// is `proprietario`. The socket file must be a socket of that owner, and so
// must be the process that listens on it (the kernel's word, checked after
// connecting, so a file swapped in between cannot fool the client). Nothing
// when any of this fails. The descriptor does not block.
std::optional<Descrittore> collegaPresaFidata(const std::filesystem::path& presa, std::uint32_t proprietario,
                                              std::chrono::steady_clock::time_point scadenza);

// Ends this side's writing on a connected socket: the other end reads the end
// of the stream, and this side can still read what it sends.
void chiudiLatoScrittura(int presa);

// True when something accepts a connection on the socket `nome` (a file path,
// or a name in the abstract namespace).
bool presaRisponde(const std::string& nome, bool astratta);

}  // namespace velto
