#pragma once
// What a click on the status item does to the floating panel: a click closes an
// open panel; a closed panel reopens only when strictly more than 0.35 s have
// passed since it was last closed, so the click that closed it from outside
// does not bring it straight back.
#include <chrono>
#include <optional>

namespace velto {

inline constexpr std::chrono::milliseconds pausaRiaperturaPannello{350};

// `chiusoAlle` is absent until the panel has been closed once (the distant past).
enum class EffettoClic { chiudi, apri, niente };

EffettoClic effettoClicVoce(bool pannelloAperto, std::chrono::steady_clock::time_point adesso,
                            std::optional<std::chrono::steady_clock::time_point> chiusoAlle);

}  // namespace velto
