#pragma once
// The fixed texts of the remedies page and the restart hint.
#include <optional>
#include <string>

namespace velto {

inline constexpr const char* mailSenzaDatabase =
    "non trovo il database di Mail: Velto non può leggerlo, oppure Mail non è mai stata usata.";
// Why a remedy cannot run on this computer; the card shows "Non disponibile qui: " and the reason.
inline constexpr const char* nonDisponibileQui = "Non disponibile qui: ";
inline constexpr const char* mailNonQui = "Mail, la posta di macOS, non c'è su questo computer: non ha un database da ricompattare.";
inline constexpr const char* sqliteNonQui = "per ricompattare il database serve sqlite3, che qui non c'è.";
inline constexpr const char* spotlightNonQui =
    "Spotlight, la ricerca di macOS, non c'è su questo computer: non ha un indice da rifare.";
inline constexpr const char* dnsRifattoDalSistema = "Cache DNS svuotata: il sistema la rifà da solo, sito per sito.";

struct TestiCarta {
    std::string titolo, tasto, quando, cosaFa;
};
// The card of a remedy by its raw value ("mail", "dns", "spotlight"); the
// Spotlight card's "when" line ends with the index state `spotlight`.
TestiCarta testiCarta(const std::string& rimedio, const std::string& spotlight);

// "Prima di tutto: il computer è acceso da n giorni. Spesso basta riavviarlo." from
// a week on; nothing before, or when the uptime is unknown.
std::optional<std::string> consiglioRiavvio(std::optional<double> secondiAcceso);

}  // namespace velto
