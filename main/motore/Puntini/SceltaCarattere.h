#pragma once
// Which face and size the kit's text takes for a weight word and a size:
// the app's own Jost faces from 22 points up, the system font at a slightly
// reduced size below. The interface turns the answer into a real font.
#include <string>
#include <string_view>

namespace velto {

enum class PesoCarattere { regolare, medio, semi, grassetto };

struct SceltaCarattere {
    bool proprio = false;  // the app's own face (Jost-<word>); else the system font
    std::string faccia;    // "Jost-Bold", … when proprio
    double punti = 10;
    PesoCarattere peso = PesoCarattere::regolare;
    bool operator==(const SceltaCarattere&) const = default;
};

inline constexpr double sogliaFacciaPropriaPunti = 22;
inline constexpr double minimoSistemaPunti = 10;
inline constexpr double riduzioneSistema = 0.94;

// The weight word is "Bold", "Semi" or "Medium", compared exactly.
SceltaCarattere scegliCarattere(std::string_view parola, double punti);

// Size × 0.94 rounded to the nearest half point (halves away from zero), at least 10.
double puntiDiSistema(double punti);

}  // namespace velto
