#pragma once
// The one-line titles of the section pages and the sentences of the space step.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/StatoLavori.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

// How a byte count is written (the byte-count formatter's file style).
using ScriviByte = std::function<std::string(std::int64_t)>;

enum class AzioneVoce { comando, elimina, svuota, cestino, alleggerisci };
// What the sums read of a prepared cleaning step.
struct PassoDaSommare {
    AzioneVoce azione = AzioneVoce::elimina;
    std::int64_t byte = 0;
    bool saltato = false;
};
// Bytes freed for good, moved to the Trash (skipped steps left out).
std::int64_t byteDaCancellare(const std::vector<PassoDaSommare>& passi);
std::int64_t byteNelCestino(const std::vector<PassoDaSommare>& passi);

struct DatiSpazio {
    Rifinitura rifSpazio = Rifinitura::scelta;
    bool analisiConVoci = false;                        // an analysis exists and found items
    bool analisiNonRiuscita = false;                    // the last run measured nothing
    std::int64_t byteConsigliati = 0;
    std::optional<std::vector<PassoDaSommare>> prova;   // the prepared removal
    std::int64_t rimossiFinora = 0;                     // what the running removal has deleted so far
    std::optional<std::int64_t> esitoLiberati;          // what the removal deleted, once done
    std::int64_t esitoNelCestino = 0;                   // what it moved to the Trash
    Verdetto esitoVerdetto = Verdetto::fatto;           // how it went
};

// ", " and the user's first name, or nothing without one.
std::string saluto(const std::optional<std::string>& nome);
// The sentence of the space step's stage (empty while choosing).
std::string fraseSpazio(const DatiSpazio& d, const ScriviByte& scrivi);
std::string titoloSpazio(const DatiSpazio& d, const std::optional<std::string>& nome, const ScriviByte& scrivi);

enum class LivelloRiga { bene, attenzione, info };

// The protections are the first security rows: system protection, disk
// encryption, firewall, malware rules. A protection with no equivalent on this
// system (Gatekeeper) has no row. A row at `info` is not counted, neither for
// nor against, so every counted one can be on.
inline constexpr std::size_t quanteProtezioni = 4;
struct ContoProtezioni {
    int attive = 0;    // counted rows at `bene`
    int contate = 0;   // rows that are a protection of this system
    bool operator==(const ContoProtezioni&) const = default;
};
ContoProtezioni contaProtezioni(const std::vector<LivelloRiga>& righe);
// "<attive>/<contate>".
std::string testoProtezioni(const ContoProtezioni& c);

// How the scan under the security rows went: it ran with Velto's rules, it did
// not run (no result came), it was stopped before its end, it ran with
// fewer rules than Velto's own, or it left files not read whole.
enum class ScansioneSicurezza { fatta, nonPartita, fermata, senzaTutteLeRegole, nonTuttiLetti };
// "<k> protezioni su <n>, …" from the security rows and the scan's findings;
// "nessuna minaccia" only after a scan that ran with all of Velto's rules and
// with no row to look at under the protections ("3 cose da guardare").
std::string titoloSicurezza(const std::vector<LivelloRiga>& righe, int trovati,
                            ScansioneSicurezza scansione = ScansioneSicurezza::fatta);
// The rows to look at under the protections, which that headline counts.
int righeDaGuardareSotto(const std::vector<LivelloRiga>& righe);
std::string titoloPrestazioni(const std::vector<LivelloRiga>& righe, const std::optional<std::string>& nome);

}  // namespace velto
