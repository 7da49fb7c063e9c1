#pragma once
// The single-instance rule of the installed app: a second copy leaves (asking
// the first for its window when opened by hand), the first listens for those
// requests on its window channel.
#include <QObject>

#include "piattaforma/Descrittore.h"

namespace velto {

class IstanzaUnica : public QObject {
    Q_OBJECT
public:
    explicit IstanzaUnica(QObject* genitore = nullptr);

    // True when an earlier copy of the installed app runs: it has been told
    // (and asked for its window when this copy was opened by hand), and this
    // copy must leave. False when this copy is the one: it then listens.
    // A copy that does not run from the installed path is never subject to it.
    bool altraCopiaAccesa();

    // A copy started by the quiet relaunch tells the old copy, on the old
    // copy's channel, that it has launched and now waits for it to leave.
    static void annunciaNuovaCopiaPronta();

signals:
    // Another copy asked for the main window.
    void finestraRichiesta();
    // The copy a relaunch started has launched (the kernel's number of the sender).
    void nuovaCopiaPronta(int pid);

private:
    void ascoltaRichieste();

    Descrittore ascolto_;
};

}  // namespace velto
