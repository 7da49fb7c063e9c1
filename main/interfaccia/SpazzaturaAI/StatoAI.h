#pragma once
// The observable AI-junk state on the main thread: the engine's state told to
// the page through Qt signals. Slow work runs on threads of its own and comes
// back through this object's event queue.
#include <QObject>
#include <memory>

#include "interfaccia/PagineAPassi/LavoraAlmeno.h"
#include "motore/SpazzaturaAI/MotoreStatoAI.h"

namespace velto {

class StatoAI final : public QObject {
    Q_OBJECT
public:
    // The app's one instance, with the product's services; the last space
    // analysis comes from the general check.
    static StatoAI& condiviso();
    // An instance over the given services (tests, stills); `sfondo` and
    // `principale` are filled in when empty.
    explicit StatoAI(ServiziStatoAI servizi, QObject* genitore = nullptr);
    // Waits for the engine's search or cleaning still running.
    ~StatoAI() override;

    MotoreStatoAI& motore() { return *motore_; }
    const MotoreStatoAI& motore() const { return *motore_; }

signals:
    void cambiato(velto::MotoreStatoAI::Campo campo);

private:
    LavoriInCorso lavori_;   // declared first: the engine's jobs count here until the end
    std::unique_ptr<MotoreStatoAI> motore_;
};

}  // namespace velto
