#pragma once
// The root of the status-item panel's window: a rounded glass card along the
// right edge of the screen that slides in from beyond the edge, holding the
// live panel and as tall as it.
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

#include "interfaccia/App/Comparsa.h"

namespace velto {

class SagomaVetro;

// The panel's glass card: a rounded sheet in the scheme's glass colour with a hairline edge.
void disegnaVetroPannello(QPainter& p, const QRectF& r, bool scuro);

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
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void colloca();

    QPointer<Comparsa> comparsa_;
    std::function<void()> apriVelto_;
    QWidget* contenuto_ = nullptr;
    SagomaVetro* sagoma_ = nullptr;
};

}  // namespace velto
