#pragma once
// The watchdog as the interface sees it: the one engine controller of the
// process, driven on the GUI thread, its changes told through a Qt signal.
// The threat cue is played here; the alert delivery is handed in through
// `impostaAzioni` (until then an alert goes nowhere). An app thrown into the
// Trash goes to the uninstaller when the app hands its entry in; until then
// the watchdog keeps the proposals itself, once per app.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"
#include "motore/Sentinella/Sentinella.h"

namespace velto {

class SentinellaOsservata : public QObject {
    Q_OBJECT
public:
    struct Azioni {
        std::function<void(const std::string& titolo, const std::string& testo, const std::string& chiave)> avvisoMinaccia;
        std::function<void()> suonoMinaccia;             // the threat cue when not set
        std::function<void(const std::string&)> alCestino;   // `aggiungiDalCestino` when not set
    };

    // The app's one; each made afresh starts from the history its file holds.
    static SentinellaOsservata& condivisa();
    SentinellaOsservata();
    Sentinella& motore() { return *motore_; }
    void impostaAzioni(Azioni azioni);

    // Reads the app bundle thrown into the Trash off this thread and keeps its
    // uninstall proposal, unless one for the same path is already kept or the
    // app left nothing worth the offer.
    void aggiungiDalCestino(const std::string& percorso);
    const std::vector<Disinstallazione>& dalCestino() const { return dalCestino_; }
    // The quarantine's cards as the last quarantined arrival left them, newest first.
    const std::vector<ElementoQuarantena>& inQuarantena() const { return inQuarantena_; }

signals:
    void cambiato();
    void quarantenaCambiata();

private:
    Azioni azioni_;
    std::vector<Disinstallazione> dalCestino_;
    std::vector<ElementoQuarantena> inQuarantena_;
    std::unique_ptr<Sentinella> motore_;
};

}  // namespace velto
