#pragma once
// Who the user is, as the password database says.
#include <string>

namespace velto {

// The login name; empty when unknown.
std::string nomeAccesso();
// The full name (the first field of the comment of the password entry); empty when none.
std::string nomeCompletoUtente();

}  // namespace velto
