#pragma once
// The panel's quick clean: the search for safe junk, the offer on the disk
// card, the clean that deletes what was offered, for good, and writes its
// section of the cleaning log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Monitor/SpazzaturaSicura.h"
#include "motore/Monitor/StatoMonitor.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

struct EsitoPulizia {
    std::int64_t liberati = 0;   // the blocks of what went, whatever the free space did meanwhile
    std::int64_t prima = 0;      // free bytes of the home's volume before the first deletion
    std::int64_t dopo = 0;       // and after the last one
    std::vector<std::string> saltate;   // one line per path that stayed: not deleted, or skipped with why
    // How the run reads, by its items as the log writes them: each deleted
    // whole, some in part or not at all, nothing deleted.
    Verdetto verdetto = Verdetto::niente;
    bool operator==(const EsitoPulizia&) const = default;
};

// Every path is checked again right before its removal, on its real parent
// opened without following links: a path gone meanwhile is passed over
// without a word; one refused by the off-limits test or turned into a link
// (or reached through one) stays, and is told as skipped with why.
EsitoPulizia eseguiPuliziaRapida(const std::vector<VocePulizia>& voci);

// What the quick clean did with one item.
struct VocePulita {
    VocePulizia voce;
    int cancellati = 0;                  // its paths that went
    std::vector<std::string> rimasti;    // the names of its paths that stayed, as shown (nomeSenzaEquivoci)
    std::int64_t byte = 0;               // what the paths that went freed
    // Its paths passed over while still there, as shown with why ("pip: è un collegamento, Velto non lo segue").
    std::vector<std::string> saltati = {};
};

// Appends the quick clean's section, one line per item: deleted (with what
// its deletions freed), deleted in part (what went and what stayed, on that
// one line), or skipped when nothing went, with why: what stayed, or that
// nothing of it was there any more. A log that cannot be written loses it.
// Returns how the run reads by those lines.
Verdetto scriviRegistroPuliziaRapida(const std::vector<VocePulita>& voci, std::int64_t prima, std::int64_t dopo,
                                     std::int64_t rimossi);

struct StatoPuliziaRapida {
    bool cercoSpazzatura = false;                         // the panel's own search runs
    std::optional<std::vector<VocePulizia>> spazzatura;   // what the last search found
    bool pulendo = false;
    std::optional<EsitoPulizia> esitoPulizia;
    std::optional<std::string> esitoDisco;   // the disk card's result line
    // How the quick clean told in `esitoDisco` went; absent for a search's line.
    std::optional<Verdetto> verdettoDisco;
};

class MotoreMonitor;

// The search and the clean run off the main thread; the disk card's search
// and clean hold the panel's job and stay on screen a minimum time.
class PuliziaRapida {
public:
    // The owner lends its job slot, its background runner and its disk reading.
    explicit PuliziaRapida(MotoreMonitor& monitor);
    ~PuliziaRapida();
    PuliziaRapida(const PuliziaRapida&) = delete;
    PuliziaRapida& operator=(const PuliziaRapida&) = delete;

    const StatoPuliziaRapida& stato() const { return stato_; }

    // The panel's search: no minimum duration, no job.
    void avviaRicerca();
    // The disk card's search; an empty find ends the job with its line, else the offer waits.
    void cerca();
    // Cleans what the disk card offers.
    void pulisci();
    // The disk card's "Annulla" on its offer: the list found is dropped.
    void annulla();
    // An action closed: the list and the result go, unless a clean runs.
    void chiudiOfferta();
    // The disk card's result line goes (the readings came on afresh).
    void dimenticaEsito();

private:
    void fineRicerca(std::vector<VocePulizia> trovate);
    void finePulizia(EsitoPulizia esito);
    void impostaEsitoDisco(std::optional<std::string> riga, std::optional<Verdetto> verdetto = std::nullopt);
    template <typename T>
    void imposta(T& campo, T valore, CampoMonitor nome);

    MotoreMonitor& monitor_;
    StatoPuliziaRapida stato_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
