#pragma once
// The update check as the updates tab sees it: whether a check runs, the last
// result and when it finished. A check shows as running for at least 1.5 s,
// and the list, the time and the flag change together at its end: a partial
// result is never shown. Nothing is stored: a new process starts unchecked.
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"

namespace velto {

class PannelloAggiornamenti final : public QObject {
    Q_OBJECT
public:
    using Aggiornamento = Aggiornamenti::Aggiornamento;
    using Controllo = std::function<std::vector<Aggiornamento>()>;

    static PannelloAggiornamenti& condiviso();
    explicit PannelloAggiornamenti(Controllo controllo = {}, QObject* genitore = nullptr);

    bool controllando() const { return controllando_; }
    const std::vector<Aggiornamento>& elenco() const { return elenco_; }
    const std::optional<QDateTime>& quando() const { return quando_; }

    // The three groups of the tab, each in the order of `elenco`.
    std::vector<Aggiornamento> nuove() const;
    std::vector<Aggiornamento> aggiornate() const;
    std::vector<Aggiornamento> proprie() const;

    // Starts a check unless one runs; returns at once. The check runs on a
    // thread of its own.
    void controlla();

    static constexpr int durataMinimaMs = 1500;

    // Tests and pictures set a result without checking.
    void impostaRisultato(std::vector<Aggiornamento> elenco, std::optional<QDateTime> quando, bool controllando);

signals:
    void cambiato();

private:
    void finisci(std::vector<Aggiornamento> elenco);

    Controllo controllo_;
    bool controllando_ = false;
    std::vector<Aggiornamento> elenco_;
    std::optional<QDateTime> quando_;
};

}  // namespace velto
