#pragma once
// The arrival watchdog's switches as the settings page sees them: watching on
// or off, fingerprints sent to the network check or not, and whether Velto
// starts at login. On this desktop starting at login is the user's XDG
// autostart entry "velto.desktop", offered only to the installed program.
#include <QObject>

namespace velto {

class Sentinella : public QObject {
    Q_OBJECT
public:
    enum class Accesso { si, no, daApprovare, nonInstallata };

    static Sentinella& condivisa();

    bool accesa() const;   // "sentinella.accesa", on when missing
    bool rete() const;     // "sentinella.rete", on when missing
    Accesso accesso() const;

    void impostaAccesa(bool accesa);
    void impostaRete(bool rete);
    // Flips starting at login; nothing when this is not the installed program.
    void cambiaAvvioAllAccesso();

signals:
    void cambiato();
};

}  // namespace velto
