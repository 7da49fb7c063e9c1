#pragma once
// The pure rules behind the kit's small text and button views: how a formatted
// size splits into number and unit, how a counting figure writes its value,
// how a row of dots snaps a share, which key a button's title answers and
// which colour and fill a button face takes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velto {

// "12,3 MB" → ("12,3", "MB"); "1 byte di troppo" → ("1", "byte di troppo");
// "123" → ("123", ""); "" → ("", ""). Only U+0020 separates.
std::pair<std::string, std::string> separaNumeroEUnita(std::string_view testo);

// The counting figure: "…" without a final count; otherwise the value (at
// least 0) in the unit of the final count, with as many decimals as the
// formatted final count shows, no grouping, decimal comma.
std::string testoCifraCheConta(double valore, std::optional<std::int64_t> finale);

// A share shown as n dots, snapped to whole dots (halves away from zero).
double quotaFilaPuntini(double quota, int n);
double larghezzaFilaPuntini(int n, double diametro);
inline constexpr double passoFilaPuntini = 1.55;   // dot centre to dot centre, in diameters

// Which keyboard key a button answers from its title alone.
enum class RuoloConferma { nessuno, predefinito, annulla };
RuoloConferma ruoloTastiConferma(std::string_view titolo);

// The colour and fill of a button face in its states.
enum class ColoreFaccia { tinta, coloreSopra, inchiostro };
struct SceltaFaccia {
    ColoreFaccia colore = ColoreFaccia::tinta;
    bool pieno = false;
    bool operator==(const SceltaFaccia&) const = default;
};
struct StatoFaccia {
    bool pieno = false, sopra = false, premuto = false, tintaSoloSopra = false, lavora = false;
    bool conColoreSopra = false;
};
SceltaFaccia sceltaFacciaTasto(const StatoFaccia& s);

// The button style's opacity and scale: disabled buttons dim but still shrink.
inline constexpr double scalaPremuto = 0.96, opacitaPremuto = 0.85, opacitaTastoSpento = 0.4;

// The scales' captions: "un puntino, 5 GB", "8 core · una colonna ogni 2".
inline constexpr const char* unPuntinoUnGigabyte = "un puntino, un gigabyte";
inline constexpr const char* unPuntino = "un puntino, ";
inline constexpr const char* unGigabyte = "un gigabyte";
inline constexpr const char* coreUnaColonnaOgni = " core · una colonna ogni ";
// How a finished run reads, and the button that closes it.
inline constexpr const char* verdettoFatto = "Fatto";
inline constexpr const char* verdettoInParte = "Fatto in parte";
inline constexpr const char* verdettoNonFatto = "Non fatto";
inline constexpr const char* verdettoNiente = "Niente da fare";
inline constexpr const char* tastoFineFatto = "Fatto";
inline constexpr const char* tastoFineChiudi = "Chiudi";
// What a cleaning's end says after its verdict, on every page and panel:
// "Fatto: liberati 2 GB", "Non fatto: niente è andato via".
inline constexpr const char* fattaLiberati = "liberati ";
inline constexpr const char* fattaNienteLiberato = "niente liberato";
inline constexpr const char* fattaNienteVia = "niente è andato via";

// Every freed figure of every removal is said here, from the bytes it took
// away as it went (never the free space's change, which others move too):
// "liberati 2 GB", and nothing removed in words, "niente liberato", never
// "liberati Zero KB". `scrivi` writes the bytes; the file-style size when empty.
std::string fraseLiberati(std::int64_t rimossi, const std::function<std::string(std::int64_t)>& scrivi = {});
// The same as a large figure and its caption: ("2", "GB liberati"), ("Niente", "liberato").
std::pair<std::string, std::string> cifraLiberati(std::int64_t rimossi);
// What went to the Trash, told apart since it still takes its room until
// the Trash is emptied: "Nel Cestino 3 MB: tornano liberi quando lo svuoti."
std::string fraseNelCestino(std::int64_t byte);
// When the disk freed another figure than the one chosen to go for good, the
// end says it in words beside its figure; none when the two read the same.
// `rimasto`: a line of the end says that something stayed.
std::optional<std::string> fraseScartoLiberati(std::int64_t scelti, std::int64_t liberati, bool rimasto);

}  // namespace velto
