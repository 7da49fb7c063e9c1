#pragma once
// The entries of the big window's sidebar, in their order.
#include <array>

namespace velto {

enum class VoceIndice { generale, spazio, sicurezza, prestazioni, ai, disinstalla, servizi, rimedi, privacy, impostazioni };

inline constexpr std::array<VoceIndice, 10> tutteLeVoci{
    VoceIndice::generale, VoceIndice::spazio,  VoceIndice::sicurezza, VoceIndice::prestazioni, VoceIndice::ai,
    VoceIndice::disinstalla, VoceIndice::servizi, VoceIndice::rimedi, VoceIndice::privacy, VoceIndice::impostazioni};

}  // namespace velto
