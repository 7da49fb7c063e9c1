#pragma once
// The kinds of in-app alerts, in their declared order, and where each one's
// on/off switch is stored.
#include <array>
#include <string>
#include <string_view>

namespace velto {

enum class TipoAvviso { memoria, caldo, disco, minaccia, cestino };

inline constexpr std::array<TipoAvviso, 5> tuttiGliAvvisi{TipoAvviso::memoria, TipoAvviso::caldo, TipoAvviso::disco,
                                                          TipoAvviso::minaccia, TipoAvviso::cestino};

std::string_view nomeAvviso(TipoAvviso t);
// "avviso." followed by the raw value; a missing or non-Boolean value means on.
std::string chiaveAvviso(TipoAvviso t);
// The one-line explanation the settings page writes under the kind's switch.
std::string spiegazioneAvviso(TipoAvviso t);

// The test alert the settings page sends for a kind; `disco` carries the free
// and total space of the startup disk, as written ("12 GB").
struct ProvaAvviso {
    std::string titolo, corpo;
};
ProvaAvviso provaAvviso(TipoAvviso t, const std::string& libero, const std::string& totale);

}  // namespace velto
