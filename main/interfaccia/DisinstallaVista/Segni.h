#pragma once
// The small marks the uninstaller draws itself: the chevron that shows a
// folded or unfolded list, and the kit's dot painted straight into a list.
#include <QColor>
#include <QPainter>
#include <QWidget>

#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/Puntini/Pallino.h"
#include "motore/Disinstalla/ElencoApp.h"

namespace velto {

// A downward chevron `lato` wide centred on `centro`, turned a quarter left when folded.
void disegnaFreccia(QPainter& p, QPointF centro, double lato, bool aperta, const QColor& colore, double spessore = 1.6);
// The kit's dot (15 points) centred on `centro` in the colour of its state for the view's scheme.
void disegnaPunto(QPainter& p, QPointF centro, Disinstalla::StatoGruppo stato, const QWidget* vista);
Pallino::Stato statoPallino(Disinstalla::StatoGruppo stato);

class FrecciaVista final : public QWidget {
    Q_OBJECT
public:
    FrecciaVista(bool aperta, double lato, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool aperta_;
    double lato_;
};

}  // namespace velto
