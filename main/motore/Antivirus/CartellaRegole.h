#pragma once
// The downloaded rule material: one folder in the user's Application Support
// with the Elastic rules, the list of malicious browser extensions and the
// state file that records what was installed and when.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/Orologio.h"

namespace velto::RegoleAggiornate {

// Taken from the current places on each call, so a test's fixture home is obeyed.
std::filesystem::path cartella();        // ~/.local/share/velto/regole
std::filesystem::path fileElastic();     // .../elastic-macos.yar
std::filesystem::path fileEstensioni();  // .../estensioni-malevole.tsv
std::filesystem::path fileStato();       // .../stato.json

struct Stato {
    std::optional<std::string> commitElastic;
    std::optional<Orologio::Istante> dataElastic;
    std::optional<std::int64_t> regoleElastic;
    std::optional<std::string> sha256Elastic;
    std::optional<Orologio::Istante> dataEstensioni;
    std::optional<std::int64_t> estensioni;
    std::optional<std::string> sha256Estensioni;
    std::optional<Orologio::Istante> ultimoControllo;
    std::optional<std::string> ultimoErrore;
    // The failure of the last run alone (absent when it went well): unlike
    // `ultimoErrore`, a later good run clears it, so the page can tell whether
    // the rules it dates are the newest the updater could get.
    std::optional<std::string> erroreUltimoControllo;
    bool operator==(const Stato&) const = default;
};

// The state as JSON: absent fields left out, dates as ISO-8601 UTC text with
// whole seconds and "Z", sorted keys, pretty-printed.
std::string statoInJson(const Stato& stato);
// Nothing when the text is not such a state (a wrong type or date anywhere).
std::optional<Stato> statoDaJson(std::string_view testo);

// A missing or undecodable file gives a state with every field absent.
Stato leggiStato();
// Creates the folder when missing and writes the state whole; failures are
// ignored and leave the previous file.
void salvaStato(const Stato& stato);

// The levels an extension of a listed category gets, in gravity order of the arrival verdicts.
enum class LivelloCategoria { sospetto, pericoloso };
// Nothing for a category that does not count.
std::optional<LivelloCategoria> livelloCategoria(std::string_view categoria);

}  // namespace velto::RegoleAggiornate
