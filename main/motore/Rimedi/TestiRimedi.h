#pragma once
// The fixed texts of the remedies page and the restart hint.
#include <optional>
#include <string>

namespace velto {

inline constexpr const char* dnsRifattoDalSistema = "Cache DNS svuotata: il sistema la rifà da solo, sito per sito.";
// Where systemd-resolved keeps its state, under the system root: the DNS remedy runs only where it is.
inline constexpr const char* cartellaResolved = "/run/systemd/resolve";
// Why the DNS remedy cannot run on this computer: its card says it in place of its button.
inline constexpr const char* dnsNonQui =
    "Su questo computer systemd-resolved non è attivo: non c'è una cache DNS del sistema da svuotare.";

struct TestiCarta {
    std::string titolo, tasto, quando, cosaFa;
};
// The DNS remedy's card.
TestiCarta testiCartaDNS();

// "Prima di tutto: il computer è acceso da n giorni. Spesso basta riavviarlo." from
// a week on; nothing before, or when the uptime is unknown.
std::optional<std::string> consiglioRiavvio(std::optional<double> secondiAcceso);

// What the remedy writes in the log, and why it did not run.
inline constexpr const char* titoloSvuotaDNS = "Svuota la cache DNS";
inline constexpr const char* registroNonFatto = "Non fatto: ";
inline constexpr const char* registroFatto = "Fatto.";
// Why a remedy that needs the helper did not run. When the helper could not be
// switched on because no program of this desktop can ask for the password,
// asking again from Velto would not help: the reason says so and what the
// person can do, `comando` being the command that does the remedy by hand
// where there is one.
std::string motivoRimedioSenzaAiutante(bool nessunoChiede, const std::optional<std::string>& comando);
// The DNS remedy by hand, where systemd-resolved keeps the cache.
inline constexpr const char* comandoSvuotaDNS = "sudo resolvectl flush-caches";

}  // namespace velto
