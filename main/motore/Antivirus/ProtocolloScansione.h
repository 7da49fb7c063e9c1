#pragma once
// The scan child's wire protocol: progress lines "P\t<fatti>\t<totale>\t<testo>"
// while it works, one line "R\t<installate>\t<scaricate>" once its rules are
// loaded, and one result line "E\t<json>" at the end, each ended by a line
// feed and written whole under one lock. A child that ends after its "R" line
// and before its result was cut short: it had started, and stopped before the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto::ScansioneFiglia {

// The result as JSON, keys exactly as the parent reads them; dates as seconds
// since 2001-01-01 00:00:00 UTC, the solidus escaped, never a raw line feed.
std::string inviatoDaEsito(const EsitoAntivirus& esito);
// Nothing when a key is missing, a value has the wrong type or the text is cut off.
std::optional<EsitoAntivirus> esitoDaInviato(std::string_view json);

// A progress line without its line feed; tabs and line feeds of the text become blanks.
std::string rigaAvanzamento(std::string_view testo, std::int64_t fatti, std::int64_t totale);
// A result line without its line feed.
std::string rigaEsito(const EsitoAntivirus& esito);
// The line of the loaded rules, by source, without its line feed.
std::string rigaRegole(std::int64_t installate, std::int64_t scaricate);

// Writes the text and a line feed to standard output in one write under the
// child's output lock; write errors are not reported.
void scriviRigaFiglio(std::string_view testo);
// Where the lines go from now on (standard output until then).
void impostaUscitaFiglio(int descrittore);
// The progress reporter of the scan child.
void rigaAvanzamentoScansione(std::string_view testo, std::int64_t fatti, std::int64_t totale);

struct Avanzamento {
    std::int64_t fatti = 0;
    std::int64_t totale = 0;
    std::string testo;
    bool operator==(const Avanzamento&) const = default;
};
// The rules the child's engine loaded.
struct RegoleDelFiglio {
    std::int64_t installate = 0;
    std::int64_t scaricate = 0;
    bool operator==(const RegoleDelFiglio&) const = default;
};
// A result line whose JSON did not decode: the parent then has no result.
struct EsitoIllegibile {
    bool operator==(const EsitoIllegibile&) const = default;
};
// What one line (without its line feed) says; monostate for any other line.
using RigaLetta = std::variant<std::monostate, Avanzamento, EsitoAntivirus, EsitoIllegibile, RegoleDelFiglio>;
RigaLetta leggiRiga(std::string_view riga);

}  // namespace velto::ScansioneFiglia
