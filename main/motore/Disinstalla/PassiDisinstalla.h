#pragma once
// Where the removal stands: the step shown, the plan awaiting confirmation,
// whether Velto may manage apps, and the outcome of the run.
#include <optional>

#include "motore/Disinstalla/CampoDisinstalla.h"
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/Prova.h"

namespace velto {

class PassiDisinstalla {
public:
    enum class Passo { app, resti, conferma, lavoro, fatta };

    explicit PassiDisinstalla(AvvisaCampo avvisa = {}) : avvisa_(std::move(avvisa)) {}

    Passo passo() const { return passo_; }
    const std::optional<Disinstalla::Prova>& prova() const { return prova_; }
    const std::optional<Disinstalla::Esito>& esito() const { return esito_; }
    std::optional<bool> gestioneApp() const { return gestioneApp_; }
    // Moves on with the step, the plan, the permission and the outcome.
    const VersioneModello& versione() const { return versione_; }

    void vai(Passo p);
    // One step back, from the confirmation or the leftovers; elsewhere nothing.
    void indietro();
    // The plan and the permission the confirmation shows, then the confirmation.
    void conferma(Disinstalla::Prova prova, std::optional<bool> gestioneApp);
    // The run's outcome, then the done step.
    void concludi(Disinstalla::Esito esito);
    // A fresh opening: no plan and no outcome.
    void azzera();

    // The plan holds apps of other developers and the system refuses Velto their removal.
    bool mancaGestione() const;

private:
    AvvisaCampo avvisa_;
    VersioneModello versione_;
    Passo passo_ = Passo::app;
    std::optional<Disinstalla::Prova> prova_;
    std::optional<Disinstalla::Esito> esito_;
    std::optional<bool> gestioneApp_;
};

}  // namespace velto
