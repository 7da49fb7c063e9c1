#pragma once
// On the Sicurezza page, at its start and on its results: while the watchdog
// holds arrivals the person should look at, one quiet button that counts them
// as the arrivals' list does and opens the antivirus page at that list, the
// way an alert's «Apri l'Antivirus» does. Nothing shows when none is left.
#include <QWidget>

#include <cstddef>
#include <optional>

namespace velto {

class Controlli;
class SentinellaOsservata;
class StatoAntivirusOsservato;

class ArriviDaGuardare final : public QWidget {
    Q_OBJECT
public:
    ArriviDaGuardare(Controlli& c, StatoAntivirusOsservato& antivirus, SentinellaOsservata& sentinella,
                     QWidget* genitore = nullptr);

private:
    void aggiorna();

    Controlli& c_;
    StatoAntivirusOsservato& antivirus_;
    SentinellaOsservata& sentinella_;
    QWidget* dentro_ = nullptr;
    std::optional<std::size_t> contati_;
};

}  // namespace velto
