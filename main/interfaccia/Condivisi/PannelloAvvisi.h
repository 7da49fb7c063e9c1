#pragma once
// The notification switches of the settings page, loaded from the settings
// when the page shows them and turned over one at a time.
#include <QObject>
#include <map>
#include <optional>

#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

class Impostazioni;

class PannelloAvvisi : public QObject {
    Q_OBJECT
public:
    explicit PannelloAvvisi(Impostazioni& impostazioni);
    static PannelloAvvisi& condiviso();

    bool aperto() const { return aperto_; }
    const std::map<TipoAvviso, bool>& accesi() const { return accesi_; }
    std::optional<bool> permesse() const { return permesse_; }

    void carica();
    void alterna(TipoAvviso t);

signals:
    void cambiato();

private:
    Impostazioni& impostazioni_;
    bool aperto_ = false;
    std::map<TipoAvviso, bool> accesi_;
    std::optional<bool> permesse_;
};

}  // namespace velto
