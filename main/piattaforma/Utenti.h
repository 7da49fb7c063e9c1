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
// Whether the user belongs to the group, as the group database says now, not
// as the groups of a process started before a change (a user added to the
// group since the login counts); false when either is unknown.
bool nelGruppo(std::uint32_t uid, const std::string& gruppo);

}  // namespace velto
