#pragma once
// The speed card's test: the last result (stored between launches), the live
// reading of the test that runs, the error of the last one that failed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "motore/Monitor/StatoMonitor.h"
#include "motore/Monitor/TestVelocita.h"

namespace velto {

// Where the card stores its result and how it starts the speed tool.
struct ServiziVelocita {
    std::function<std::optional<std::string>()> leggi;   // the stored result, as `codificaRisultato` wrote it
    std::function<void(const std::string&)> salva;
    std::function<std::shared_ptr<TestVelocita>()> nuovoTest;
};

struct StatoVelocita {
    std::optional<RisultatoVelocita> velocita;
    std::optional<LetturaTest> lettura;   // present while a test runs
    std::optional<std::string> erroreVelocita;
};

class VelocitaRete {
public:
    // Takes the stored result at once.
    VelocitaRete(ServiziVelocita servizi, AvvisoCampo avviso);
    ~VelocitaRete();
    VelocitaRete(const VelocitaRete&) = delete;
    VelocitaRete& operator=(const VelocitaRete&) = delete;

    const StatoVelocita& stato() const { return stato_; }
    // A test was started and has not ended yet.
    bool inCorso() const { return test_ != nullptr; }

    // Starts a test unless one runs; its live figures and its end come back on the main thread.
    void avvia();
    // Asks the running test to end; it ends as stopped.
    void ferma();
    // The live figures of the running test (absent: none runs).
    void mostraLettura(std::optional<LetturaTest> lettura);
    // A test ended: a result is shown and stored, an error is told.
    void fine(const EsitoTest& esito);

private:
    ServiziVelocita servizi_;
    AvvisoCampo avviso_;
    StatoVelocita stato_;
    std::shared_ptr<TestVelocita> test_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
