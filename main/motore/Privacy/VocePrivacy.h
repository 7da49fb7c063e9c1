#pragma once
// One trace that browsers or the desktop keep of the user, as the privacy
// window offers it: a group, a kind, its paths and what removing them frees.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct VocePrivacy {
    enum class Tipo { cronologia, cookie, datiSiti, recenti };

    std::string gruppo;                  // the browser's name, or "Recenti del desktop"
    std::optional<std::string> bundle;   // the browser's identifier; none for the desktop's group
    Tipo tipo = Tipo::cronologia;
    std::string titolo;
    std::string spiegazione;
    std::vector<std::string> percorsi;   // never empty
    std::int64_t byte = 0;

    // gruppo + "|" + the kind's raw value ("Chrome|cookie").
    std::string id() const;
    bool operator==(const VocePrivacy&) const = default;
};

inline constexpr std::array<VocePrivacy::Tipo, 4> tuttiITipiPrivacy{
    VocePrivacy::Tipo::cronologia, VocePrivacy::Tipo::cookie, VocePrivacy::Tipo::datiSiti,
    VocePrivacy::Tipo::recenti};

std::string_view nomeTipo(VocePrivacy::Tipo tipo);

}  // namespace velto
