#pragma once
// A system error as the person reads it: in Italian, short, never the C
// library's English ("Not a directory").
#include <string>
#include <system_error>

namespace velto {

// The text of an errno value; one the table does not know reads
// "errore di sistema <n>".
std::string testoErroreSistema(int codice);
// The same for an error code of the system category (std::filesystem's).
std::string testoErroreSistema(const std::error_code& errore);

}  // namespace velto
