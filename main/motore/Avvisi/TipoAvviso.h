#pragma once
// The kinds of in-app alerts, in their declared order, where each one's on/off
// switch is stored, and what the settings page and the pill say of each.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

class Impostazioni;

enum class TipoAvviso { memoria, caldo, disco, minaccia, cestino };

inline constexpr std::array<TipoAvviso, 5> tuttiGliAvvisi{TipoAvviso::memoria, TipoAvviso::caldo, TipoAvviso::disco,
                                                          TipoAvviso::minaccia, TipoAvviso::cestino};

std::string_view nomeAvviso(TipoAvviso t);
// Exactly one of the five raw values (case-sensitive); nothing for any other text.
std::optional<TipoAvviso> tipoAvvisoDaNome(std::string_view nome);
// "avviso." followed by the raw value; a missing or non-Boolean value means on.
std::string chiaveAvviso(TipoAvviso t);
// The one-line explanation the settings page writes under the kind's switch.
std::string spiegazioneAvviso(TipoAvviso t);


// The line the settings page shows under each kind.
std::string spiegazioneAvviso(TipoAvviso t);
// The title of the pill's button.
std::string tastoAvviso(TipoAvviso t);

// The stored switch of a kind (on unless a Boolean false is stored) and its writer.
bool avvisoAcceso(const Impostazioni& impostazioni, TipoAvviso t);
void impostaAvvisoAcceso(Impostazioni& impostazioni, TipoAvviso t, bool acceso);

}  // namespace velto
