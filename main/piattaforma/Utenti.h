#pragma once
// The system's user database.
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

// The home folder of the user with this number, when the database knows one.
std::optional<std::string> casaDellUtente(std::uint32_t uid);
// The number of the user this process runs as.
std::uint32_t utenteCorrente();

}  // namespace velto
