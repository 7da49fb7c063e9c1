#pragma once
// The helper approval state as the approval card sees it: the registration
// state and the card's step. Registering the helper with the system belongs to
// the helper client; until it is wired, the state is read from whether this copy
// runs from the installed path, and the card's answers are recorded here.
#include <QObject>
#include <functional>
#include <optional>

#include "motore/Finestra/StatoLavori.h"

namespace velto {

class AiutanteOsservato : public QObject {
    Q_OBJECT
public:
    enum class Stato { approvato, daApprovare, spento, soloInApplicazioni };

    static AiutanteOsservato& condiviso();

    Stato stato() const { return stato_; }
    std::optional<FaseAiutante> fase() const { return fase_; }
    int finestre() const { return finestre_; }

    void impostaStato(Stato s);
    void impostaFase(std::optional<FaseAiutante> f);
    void aggiornaStato();

    // The card's answers: "Approva l'aiutante" (true) and "Non ora" (false).
    void scegli(bool si);
    void nonOra();
    void annulla();              // "Annulla": the card goes away
    void riapriImpostazioni();   // "Riapri Impostazioni"

    void finestraAperta();
    void finestraChiusa();

    // The waiting flow's continuation, resumed once with the user's answer.
    std::function<void(bool)> scelta;
    // Opens the system's settings where the helper is switched on; empty until wired.
    std::function<void()> apriImpostazioniDiSistema;

signals:
    void cambiato();

private:
    Stato stato_ = Stato::spento;
    std::optional<FaseAiutante> fase_;
    int finestre_ = 0;
};

}  // namespace velto
