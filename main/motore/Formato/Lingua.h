#pragma once
// The locale and time zone that dates and numbers are written in. The locale
// follows the environment (LC_ALL, then LC_TIME, then LANG), read on every call
// so a change shows at once; Italian when the environment names none or only
// the C locale. The zone is the system's (TZ, else /etc/localtime).
#include <optional>
#include <string>

namespace velto {

struct Lingua {
    std::string locale;       // ICU form: "it_IT", "en_US"
    std::string fusoOrario;   // IANA name ("Europe/Rome"); empty: the system's zone
};

// The process's locale: the one set by impostaLingua, else the environment's.
Lingua lingua();
// Fixes the locale and zone (tests); absent gives the environment back.
void impostaLingua(std::optional<Lingua> fissa);

// "it_IT.UTF-8@euro" → "it_IT"; "C", "POSIX" and empty give "".
std::string localeDaAmbiente(const std::string& valore);

}  // namespace velto
