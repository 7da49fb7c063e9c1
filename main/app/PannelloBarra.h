#pragma once
// The floating panel under the status item: opened and closed by the item's
// click, closed by Escape and by a click that goes to another application.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <optional>

#include "interfaccia/App/Comparsa.h"
#include "interfaccia/FinestraVetro/FinestraSospesa.h"

namespace velto {

class VoceBarra;

class PannelloBarra : public QObject {
    Q_OBJECT
public:
    // `apriVelto` opens the main window (the panel's "open Velto" closes the panel first).
    PannelloBarra(const VoceBarra& voce, std::function<void()> apriVelto, QObject* genitore = nullptr);
    ~PannelloBarra() override;

    // The item's click: opens or closes, except right after a close.
    void clic();
    void apri();
    void chiudi();
    bool aperto() const { return finestra_ != nullptr; }
    FinestraSospesa* finestra() const { return finestra_; }

private:
    bool fuoriDallIcona() const;

    const VoceBarra& voce_;
    std::function<void()> apriVelto_;
    QPointer<FinestraSospesa> finestra_;
    QPointer<Comparsa> comparsa_;
    std::optional<std::chrono::steady_clock::time_point> chiusoAlle_;
};

}  // namespace velto
