#pragma once
// The watchdog as the interface sees it: the one engine controller of the
// process, driven on the GUI thread, its changes told through a Qt signal.
// What the app gives it that this layer does not own yet (the alert
// delivery, the threat cue, the uninstaller's Trash list) is handed in
// through `impostaAzioni`; until then an alert goes nowhere.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "motore/Sentinella/Sentinella.h"

namespace velto {

class SentinellaOsservata : public QObject {
    Q_OBJECT
public:
    struct Azioni {
        std::function<void(const std::string& titolo, const std::string& testo, const std::string& chiave)> avvisoMinaccia;
        std::function<void()> suonoMinaccia;
        std::function<void(const std::string&)> alCestino;
    };

    static SentinellaOsservata& condivisa();
    Sentinella& motore() { return *motore_; }
    void impostaAzioni(Azioni azioni);

signals:
    void cambiato();

private:
    SentinellaOsservata();
    Azioni azioni_;
    std::unique_ptr<Sentinella> motore_;
};

}  // namespace velto
