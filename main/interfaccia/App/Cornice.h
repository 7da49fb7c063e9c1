#pragma once
// The root of the status-item panel's window: a rounded glass card along the
// right edge of the screen that slides in from beyond the edge, holding the
// live panel. Until the live readings exist the card says so and offers the
// way into the main window.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "interfaccia/App/Comparsa.h"

namespace velto {

class Cornice : public QWidget {
    Q_OBJECT
public:
    Cornice(Comparsa& comparsa, int altezza, std::function<void()> apriVelto, QWidget* genitore = nullptr);

    // The card's rectangle now (it moves with the entrance).
    QRect rettangoloScheda() const;
    QWidget* contenuto() const { return contenuto_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void colloca();

    QPointer<Comparsa> comparsa_;
    std::function<void()> apriVelto_;
    QWidget* contenuto_ = nullptr;
};

// The panel's content while the live readings are not part of this version.
class PannelloVuoto : public QWidget {
    Q_OBJECT
public:
    explicit PannelloVuoto(std::function<void()> apriVelto, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace velto
