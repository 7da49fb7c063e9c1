#pragma once
// The appcast feed of an app that updates itself (an RSS document of
// versions): its items read from the downloaded bytes, and the choice of the
// version the updates page shows. The feed is outside input: a real XML
// parser reads it, with no DTD and no external entity ever loaded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto::CanaleSparkle {

struct Voce {
    std::string versione;                    // the machine version ("sparkle:version")
    std::optional<std::string> breve;        // the display version
    std::optional<std::string> canale;       // a named channel (beta…); absent for the default one
    std::optional<std::string> minimoSistema;
    std::optional<std::string> note;         // the first https release-notes link
    bool operator==(const Voce&) const = default;
};

// The items with a machine version, in document order. After a syntax error
// the items finished before it count; text inside CDATA sections is not read.
std::vector<Voce> leggi(std::string_view byte);

// The version to show and its notes link: the newest usable item (default
// channel, within the system's version) when newer than the installed build
// (else the short version), the installed version otherwise; nothing without a usable item.
std::optional<std::pair<std::string, std::optional<std::string>>> sceltaDalCanale(const std::vector<Voce>& voci,
                                                                                  const std::string& sistema,
                                                                                  const std::string& corta,
                                                                                  const std::string& build);

}  // namespace velto::CanaleSparkle
