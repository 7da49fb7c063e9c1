#pragma once
// The page of the big window that was asked for. One shared instance, read and
// written on the main thread; the window follows `voceCambiata`.
#include <QObject>

#include <optional>

#include "interfaccia/Condivisi/VoceIndice.h"

namespace velto {

class PaginaRichiesta final : public QObject {
    Q_OBJECT
public:
    static PaginaRichiesta& condivisa();

    std::optional<VoceIndice> voce() const { return voce_; }
    // Tells the observers only when the entry changes.
    void impostaVoce(std::optional<VoceIndice> voce);

signals:
    void voceCambiata();

private:
    PaginaRichiesta() = default;
    std::optional<VoceIndice> voce_;
};

}  // namespace velto
