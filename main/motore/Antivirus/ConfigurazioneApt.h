#pragma once
// apt's configuration files (/etc/apt/apt.conf and apt.conf.d): keys written
// whole ("Acquire::http::Proxy \"…\";") or nested in braces
// ("Acquire { http { Proxy \"…\"; }; };"), with //, # and /* */ comments.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct VoceApt {
    std::string chiave;   // the full key, its parts joined by "::" as written
    std::string valore;
    bool operator==(const VoceApt&) const = default;
};

// Every key with a value, in the text's order; what follows a part that does
// not parse (an unclosed quote or comment) is left out, the rest is kept.
std::vector<VoceApt> vociApt(std::string_view testo);

// The names apt reads in its configuration folder: letters, digits, "_",
// "-" and "." only, and either no extension or ".conf".
bool fileAptLetto(std::string_view nome);

}  // namespace velto
