#pragma once
// The one-shot request of a main-window page: whoever wants the window on a
// page sets it and opens the window; the window's content switches to it and
// clears it, whether the window existed already or is about to be built.
#include <QObject>
#include <optional>

#include "motore/Finestra/VoceIndice.h"

namespace velto {

class PaginaRichiesta : public QObject {
    Q_OBJECT
public:
    static PaginaRichiesta& condivisa();

    std::optional<VoceIndice> voce() const { return voce_; }
    // An unchanged value notifies nobody.
    void impostaVoce(std::optional<VoceIndice> v);

signals:
    void voceCambiata();

private:
    std::optional<VoceIndice> voce_;
};

}  // namespace velto
