#pragma once
// The helper approval state as the interface sees it: the engine's shared
// approval state, told to the widgets through a Qt signal on the GUI thread.
// It holds nothing of its own; the card's answers go straight to the engine.
#include <QObject>
#include <optional>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"

namespace velto {

class AiutanteOsservato : public QObject {
    Q_OBJECT
public:
    using Stato = AiutanteDiSistema::Stato;
    using Fase = AiutanteDiSistema::Fase;

    static AiutanteOsservato& condiviso();
    explicit AiutanteOsservato(AiutanteDiSistema& motore);
    ~AiutanteOsservato() override;

    Stato stato() const { return motore_.stato(); }
    std::optional<Fase> fase() const { return motore_.fase(); }
    const std::optional<std::string>& motivoNonAcceso() const { return motore_.motivoNonAcceso(); }
    bool nessunoPuoChiedere() const { return motore_.nessunoPuoChiedere(); }
    const std::optional<std::string>& nonSiAccendeQui() const { return motore_.nonSiAccendeQui(); }
    bool richiestaInCorso() const { return motore_.richiestaInCorso(); }
    const std::optional<std::string>& rifiutoDellAiutante() const { return motore_.rifiutoDellAiutante(); }
    ChiamaAiutante::AttesePassword attesePassword() const { return motore_.attesePassword(); }
    std::optional<bool> passwordResta() const { return motore_.passwordResta(); }
    int finestre() const { return motore_.finestre(); }

    void aggiornaStato() { motore_.aggiornaStato(); }

    // The card's buttons.
    void scegli(bool si) { motore_.scegli(si); }   // "Approva l'aiutante" (true), "Non ora" (false)
    void annulla() { motore_.annulla(); }          // "Annulla" (in the `password` step: the requests asked)
    void riapriImpostazioni();                     // "Richiedi la password"

    void finestraAperta() { motore_.finestraAperta(); }
    void finestraChiusa() { motore_.finestraChiusa(); }

signals:
    void cambiato();

private:
    AiutanteDiSistema& motore_;
    int gettone_ = 0;
};

}  // namespace velto
