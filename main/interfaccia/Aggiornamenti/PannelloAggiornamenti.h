#pragma once
// The update check as the updates tab sees it: whether a check runs, the last
// result and when it finished. A check shows as running for at least 1.5 s,
// and the list, the time and the flag change together at its end: a partial
// result is never shown. With the list comes what the check read and reached,
// so the page can say what its answer rests on. Nothing is stored: a new
// process starts unchecked.
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"
#include "motore/Aggiornamenti/ControlloAggiornamenti.h"
#include "motore/Aggiornamenti/FontiLette.h"

namespace velto {

class PannelloAggiornamenti final : public QObject {
    Q_OBJECT
public:
    using Aggiornamento = Aggiornamenti::Aggiornamento;
    using FontiLette = Aggiornamenti::FontiLette;
    using Controllo = std::function<Aggiornamenti::EsitoAggiornamenti()>;

    static PannelloAggiornamenti& condiviso();
    explicit PannelloAggiornamenti(Controllo controllo = {}, QObject* genitore = nullptr);

    bool controllando() const { return controllando_; }
    const std::vector<Aggiornamento>& elenco() const { return elenco_; }
    const std::optional<QDateTime>& quando() const { return quando_; }
    // What the last check read and reached; absent before a check (and when a
    // result was set without saying).
    const std::optional<FontiLette>& fonti() const { return fonti_; }

    // The three groups of the tab, each in the order of `elenco`.
    std::vector<Aggiornamento> nuove() const;
    std::vector<Aggiornamento> aggiornate() const;
    std::vector<Aggiornamento> proprie() const;

    // Starts a check unless one runs; returns at once. The check runs on a
    // thread of its own.
    void controlla();

    static constexpr int durataMinimaMs = 1500;

    // Tests and pictures set a result without checking.
    void impostaRisultato(std::vector<Aggiornamento> elenco, std::optional<QDateTime> quando, bool controllando,
                          std::optional<FontiLette> fonti = std::nullopt);

signals:
    void cambiato();

private:
    void finisci(Aggiornamenti::EsitoAggiornamenti esito);

    Controllo controllo_;
    bool controllando_ = false;
    std::vector<Aggiornamento> elenco_;
    std::optional<QDateTime> quando_;
    std::optional<FontiLette> fonti_;
};

}  // namespace velto
