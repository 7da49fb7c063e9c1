#pragma once
// The antivirus as the general check sees it: a scan started for a mode, its
// progress, its result, and the few things of its state that the check reads.
// The antivirus state puts its own in place; without one the check has no
// antivirus and shows none of its rows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Antivirus/PropostaAntivirus.h"
#include "motore/Antivirus/RigaSpostamento.h"
#include "motore/Finestra/RigaFinale.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Finestra/PassoScansione.h"

namespace velto {

class FonteAntivirus {
public:
    virtual ~FonteAntivirus() = default;
    using Fine = std::function<void(std::optional<EsitoScansioneControllo>)>;

    // Starts a scan in the mode given by its raw value ("arrivi", "profonda",
    // "totale"), at user-initiated priority. `avanzamento` receives each
    // progress text and `fine` the result (absent when none came), both on the
    // main thread. Returns what stops the scan.
    virtual std::function<void()> scansiona(std::string_view modo, std::function<void(const std::string&)> avanzamento,
                                            Fine fine) = 0;

    // Where the running scan stands.
    struct Punto {
        bool scansione = false;   // the state's phase is `scansione`
        bool sposto = false;      // it is moving files into quarantine
        PassoScansione passo = PassoScansione::regole;
        double fatti = 0, totale = 0;
        std::string testo;        // its progress sentence
    };
    virtual Punto punto() const = 0;
    virtual int spostati() const = 0;          // files moved into quarantine
    virtual int nonSpostati() const { return 0; }   // files of the last move run that stayed where they were
    virtual int trovatiScelti() const = 0;     // findings chosen for quarantine
    virtual std::optional<EsitoScansioneControllo> esito() const = 0;   // the last result
    // The report's line of the chosen findings; absent when none is chosen.
    virtual std::optional<PropostaAntivirus> propostaResoconto() const { return std::nullopt; }
    // The last move into quarantine; absent when nothing was moved and nothing failed.
    virtual std::optional<RigaSpostamento> esitoSpostamento() const { return std::nullopt; }
    // The last scan found something (its closing sound is the threat's).
    virtual bool haTrovato() const = 0;
    // The security bar's "Metti in quarantena": asks to confirm the move of the chosen findings.
    virtual void chiediConferma() = 0;
    // The bar's answers to that question: back to the findings, or the move itself.
    virtual void tornaAiRisultati() {}
    virtual void confermaESposta() {}
    // The tidy-up: moves the chosen findings into quarantine and hands back
    // its report lines, moved (done) and not moved (not done), on the main
    // thread (none when nothing is chosen, or while it scans or already moves).
    virtual void spostaScelti(std::function<void(std::vector<RigaFinale> righe)> fine) { fine({}); }
    // The entries the quarantine holds, read from the quarantine itself (the
    // user's and the helper's); absent when it cannot be read.
    virtual std::optional<int> inQuarantena() const { return std::nullopt; }
    // One check's entry in the log, as the antivirus writes its lines: each
    // check, stopped or not, writes exactly one.
    virtual void annota(const std::string& riga) { (void)riga; }
};

// The antivirus scan a whole check starts at once, taken later by its security section.
class ScansioneAnticipata {
public:
    // How to stop the scan; known only once it started, after this was made.
    void impostaFerma(std::function<void()> ferma) { ferma_ = std::move(ferma); }
    // How to stop the scan; empty when there is none to stop.
    std::function<void()> fermata() const { return ferma_; }
    // The end of the scan: handed to who waits, else kept.
    void concludi(std::optional<EsitoScansioneControllo> e);
    // Hands the result over now when there is one, else when it comes.
    void quando(FonteAntivirus::Fine fine);
    // The log line of the scan once it ended; nothing before.
    std::optional<std::string> rigaRegistro() const {
        if (!risultato_ || !*risultato_) return std::nullopt;
        return (*risultato_)->rigaRegistro;
    }

private:
    std::optional<std::optional<EsitoScansioneControllo>> risultato_;   // once it ended
    FonteAntivirus::Fine attesa_;                                        // who waits for it
    std::function<void()> ferma_;
};

}  // namespace velto
