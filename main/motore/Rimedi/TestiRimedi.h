#pragma once
// The fixed texts of the remedies page and the restart hint.
#include <optional>
#include <string>

namespace velto {

inline constexpr const char* mailSenzaDatabase =
    "non trovo il database di Mail: Velto non può leggerlo, oppure Mail non è mai stata usata.";
// Why a remedy cannot run on this computer: its card is then not shown, and the reason stays in the engine.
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

// What the remedies write in the log, and why one did not run.
inline constexpr const char* titoloRifaiIndice = "Rifai l'indice di Spotlight";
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
inline constexpr const char* mailNonIntegro =
    "il database di Mail non è integro: non lo tocco. Lo sistema Mail da sola alla prossima apertura.";
inline constexpr const char* mailRicompattazioneNonRiuscita =
    "la ricompattazione non è riuscita: ho rimesso la copia, Mail è come prima.";
inline constexpr const char* mailCopiaNonRiuscita = "non riesco a fare la copia di sicurezza (";
inline constexpr const char* mailNonToccoNiente = "): non tocco niente.";
inline constexpr const char* mailCopiaNonRimessa =
    "la ricompattazione non è riuscita e non sono riuscita a rimettere la copia: la trovi in ";
inline constexpr const char* testoMailAperta = "Mail è aperta: va chiusa prima.";
inline constexpr const char* titoloVelocizzaMail = "Velocizza Mail";
inline constexpr const char* mailDatabaseDa = "Database delle caselle da ";
inline constexpr const char* mailCopiaDiSicurezzaIn = ". Copia di sicurezza in ";
inline constexpr const char* spotlightNonEsisteQui = "non esiste qui";
inline constexpr const char* spotlightNonSo = "non so";
inline constexpr const char* spotlightAcceso = "acceso";
inline constexpr const char* spotlightSpento = "spento";

}  // namespace velto
