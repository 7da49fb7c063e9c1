#pragma once
// The quiet relaunch: a menu-bar app that lives for days grows; ten minutes
// after the panel and the big window have both closed, when the memory only
// it holds is above 25 MiB and nothing is under way, the installed copy
// starts a fresh copy of itself in the background, waits until that copy has
// launched (it says so on this copy's channel), records the time, removes
// its status icon and quits. Every step looks again, and any doubt keeps the
// old copy.
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/OpzioniRiavvio.h"
#include "motore/Avvio/DecisioneRiavvio.h"

class QTimer;

namespace velto {

class GuardiaProcesso;

class Riavvio final : public QObject {
    Q_OBJECT
public:
    explicit Riavvio(std::function<void()> togliIcona, OpzioniRiavvio opzioni = {}, QObject* genitore = nullptr);
    ~Riavvio() override;

    // Hooks into the open set: a close with nothing left open schedules the
    // check, an opening cancels it.
    void installa();

    // Only the installed copy relaunches, and only when "riavvio.spento" is not set.
    static bool permesso();
    // Everything that makes the relaunch wait now, read from the shared models.
    static CondizioniRiavvio condizioniAttuali();

    void programma(double secondi);
    void valuta();
    // The copy a relaunch started says it has launched.
    void nuovaCopiaPronta(int pid);

    bool programmato() const;
    bool inCorso() const { return inCorso_; }
    std::int64_t tentativi() const { return tentativi_; }

private:
    void traccia(const std::string& riga) const;
    void prepara();
    void ultimoControllo();
    void lancia();
    void aspetta(int giri);
    void restaIo(bool forza, const std::string& riga);

    std::function<void()> togliIcona_;
    const OpzioniRiavvio opzioni_;
    QTimer* controllo_ = nullptr;
    std::int64_t tentativi_ = 0;
    bool inCorso_ = false;
    std::unique_ptr<GuardiaProcesso> nuova_;
    int pidNuova_ = 0;
    bool nuovaPronta_ = false;
    std::chrono::steady_clock::time_point partenza_;
};

}  // namespace velto
