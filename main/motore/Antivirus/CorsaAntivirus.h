#pragma once
// The scan run of the antivirus model: it starts the scan child off the
// model's thread, follows its progress lines step by step, and hands its
// answer to the result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "motore/Antivirus/NucleoAntivirus.h"
#include "motore/Antivirus/RisultatoAntivirus.h"
#include "motore/Finestra/PassoScansione.h"
#include "piattaforma/Orologio.h"

namespace velto {

class CorsaAntivirus {
public:
    CorsaAntivirus(NucleoAntivirus& nucleo, RisultatoAntivirus& risultato);

    ModoAntivirus modo() const { return modo_; }
    // The step of the scan, its counts and the file it is on.
    PassoScansione passo() const { return passo_; }
    std::int64_t fatti() const { return fatti_; }
    std::int64_t totale() const { return totale_; }
    const std::string& attuale() const { return attuale_; }
    Orologio::Istante inizio() const { return inizio_; }
    const std::shared_ptr<ScansioneFiglia::Figlio>& figlio() const { return figlio_; }
    const std::string& testoPasso() const { return testoPasso_; }
    // Moves on with every change of the fields above, each progress line's
    // included: what shows the progress follows it, nothing else.
    const VersioneModello& versione() const { return versione_; }

    // Refused (at once `fine` with nothing) while a scan or a move runs.
    // `avanzamento` gets the step sentence each time it may have changed,
    // `fine` the result; both on the model's thread. Returns what abandons
    // this scan: its child is stopped (as `ferma` does), the page leaves the
    // scan at once, and whatever the child still sends, lines or result, is
    // dropped and `fine` is never called. A later scan is no business of it.
    using FineScansione = std::function<void(std::optional<EsitoAntivirus>)>;
    // `nelRegistro` false: the caller writes the scan's line in the log itself.
    std::function<void()> scansiona(ModoAntivirus modo, bool svelta,
                                    std::function<void(const std::string&)> avanzamento, FineScansione fine,
                                    bool nelRegistro = true);
    // The "Ferma" button: stops the running child through its handle.
    void ferma();
    // One progress line of the child; callable from any thread.
    void riceviAvanzamento(std::string testo, std::int64_t fatti, std::int64_t totale,
                           std::function<void(const std::string&)> avanzamento);
    // The sentence of the current step.
    std::string testoAvanzamento() const;

private:
    void applicaAvanzamento(const std::string& testo, std::int64_t fatti, std::int64_t totale,
                            const std::function<void(const std::string&)>& avanzamento);
    void fineScansione(std::uint64_t corsa, std::optional<EsitoAntivirus> esito, FineScansione fine, bool nelRegistro);
    void abbandona(std::uint64_t corsa);
    void azzeraConteggi();

    NucleoAntivirus& nucleo_;
    RisultatoAntivirus& risultato_;
    ModoAntivirus modo_ = ModoAntivirus::veloce;
    PassoScansione passo_ = PassoScansione::regole;
    std::int64_t fatti_ = 0;
    std::int64_t totale_ = 0;
    std::string attuale_;
    Orologio::Istante inizio_{};
    std::shared_ptr<ScansioneFiglia::Figlio> figlio_;
    // The number of the scan whose lines and result are taken; a child whose
    // scan was abandoned or replaced writes to nobody.
    std::uint64_t corsa_ = 0;
    std::string testoPasso_;
    VersioneModello versione_;
};

}  // namespace velto
