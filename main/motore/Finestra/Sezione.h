#pragma once
// The sections of the general check, in their order.
#include <array>
#include <string_view>

namespace velto {

enum class Sezione { spazio, sicurezza, prestazioni };
inline constexpr std::array<Sezione, 3> tutteLeSezioni{Sezione::spazio, Sezione::sicurezza, Sezione::prestazioni};

}  // namespace velto
