#pragma once
// Who signed an app, read from its code signature without judging it, and the
// short vendor name the uninstaller shows beside each app.
#include <optional>
#include <string>
#include <utility>

namespace velto {

struct TeamEFirmatario {
    std::optional<std::string> team;        // the signature's team identifier
    std::optional<std::string> firmatario;  // subject summary of the signing certificate
    bool operator==(const TeamEFirmatario&) const = default;
};

// Both absent when the path holds no readable code; each absent on its own
// when the signature lacks it (an ad-hoc signature has neither).
TeamEFirmatario leggiTeamEFirmatario(const std::string& percorso);

// The vendor: the holder of a Developer ID certificate without team and
// company suffixes ("Developer ID Application: Foo Co., Ltd. (AB12)" → "Foo"),
// else the second part of the bundle identifier with a capital ("org.esempio.x"
// → "Esempio"), else the bundle identifier itself.
std::string ricavaCasa(const std::string& firmatario, const std::string& idPacchetto);

}  // namespace velto
