#pragma once
// The pages of the main window, in the order of the sidebar.
#include <array>
#include <optional>
#include <string_view>

#include "motore/Finestra/Sezione.h"

namespace velto {

enum class VoceIndice { generale, spazio, sicurezza, prestazioni, ai, disinstalla, servizi, rimedi, privacy, impostazioni };

inline constexpr std::array<VoceIndice, 10> tutteLeVoci{
    VoceIndice::generale, VoceIndice::spazio,      VoceIndice::sicurezza, VoceIndice::prestazioni,
    VoceIndice::ai,       VoceIndice::disinstalla, VoceIndice::servizi,   VoceIndice::rimedi,
    VoceIndice::privacy,  VoceIndice::impostazioni};

// Where an entry sits in the sidebar column.
enum class GruppoVoce { primo, secondo, inFondo };

// The case name, also the identity of the page on screen ("generale", "spazio", …).
std::string_view nomeVoce(VoceIndice v);
std::optional<VoceIndice> voceDaNome(std::string_view nome);
// The entry's title in the sidebar; `generale` reads "Rendi velto" while the
// check's report waits for the user's choice of what to fix.
std::string_view titoloVoce(VoceIndice v, bool rendiVelto = false);
GruppoVoce gruppoVoce(VoceIndice v);

// The sections of the general check by their raw value and label.
std::string_view nomeSezione(Sezione s);
std::string_view etichettaSezione(Sezione s);   // "Spazio", "Sicurezza", "Prestazioni"
VoceIndice paginaDellaSezione(Sezione s);
std::optional<Sezione> sezioneDellaVoce(VoceIndice v);

}  // namespace velto
