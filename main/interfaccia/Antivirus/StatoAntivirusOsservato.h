#pragma once
// The antivirus model as the interface sees it: the engine's one shared
// model, driven on the GUI thread, its changes told through a Qt signal. It
// holds nothing of its own; the pages read the model through `motore()` and
// their buttons call its operations directly. None of them waits: the scan
// child, the moves and the put-back run off this thread and answer here.
#include <QObject>

#include <functional>

#include "motore/Antivirus/DomandaConferma.h"
#include "motore/Antivirus/StatoAntivirus.h"

namespace velto {
class MotoreControlli;
}

namespace velto {

class StatoAntivirusOsservato : public QObject {
    Q_OBJECT
public:
    // The app's one instance, over StatoAntivirus::condiviso(); first used on the GUI thread.
    static StatoAntivirusOsservato& condiviso();
    // An instance over a model of its own (tests, stills).
    explicit StatoAntivirusOsservato(StatoAntivirus& motore, QObject* genitore = nullptr);
    ~StatoAntivirusOsservato() override;

    StatoAntivirus& motore() { return motore_; }
    const StatoAntivirus& motore() const { return motore_; }

    // The page's two questions (moving an arrival, putting a file back) live
    // here rather than in the page: the helper's approval card replaces the
    // page while the move waits, and the page built after it must still show
    // the answer, a refusal's reason above all. A change is told through `cambiato`.
    DomandaConferma& domandaArrivo() { return domandaArrivo_; }
    DomandaConferma& domandaRimetti() { return domandaRimetti_; }

signals:
    void cambiato();

private:
    StatoAntivirus& motore_;
    int gettone_ = 0;
    DomandaConferma domandaArrivo_;
    DomandaConferma domandaRimetti_;
};

// Posts a closure to the application's thread: the model's `sulPrincipale`.
void sulFiloDellApp(std::function<void()> f);

// The threat alert's "Apri l'Antivirus", after the security page was asked
// for: opens the check's antivirus step (the check may refuse while it runs or
// tidies up), then puts the antivirus screen back to its choice, where the new
// arrival is listed, unless a scan or a move is under way. A second alert
// for the same arrival finds the same screen.
void apriAntivirusDaAvviso(MotoreControlli& controlli, StatoAntivirus& antivirus);
void apriAntivirusDaAvviso();

// Hands the shared model to the general check (its security section scans
// through it) and tells the window's shell its phase, so that a running scan
// or move keeps the page in place. Called once by the app, after the check's
// own services are in place.
void installaStatoAntivirus();

}  // namespace velto
