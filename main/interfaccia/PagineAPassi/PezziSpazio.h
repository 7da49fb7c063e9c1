#pragma once
// The small views the Space page and its dialogs are built from: a pressable
// area, a round dot, the disclosure chevron, the block frame with its rule,
// and the text of the kit's face in a palette colour.
#include <QWidget>
#include <functional>

#include "interfaccia/Puntini/TestoTinto.h"

class QBoxLayout;

namespace velto {

// A plain button: whatever it holds, pressed anywhere inside, or with Space
// or Return while it has the keyboard. One that holds a tick leaves the
// keyboard to the tick.
class Premibile : public QWidget {
    Q_OBJECT
public:
    explicit Premibile(std::function<void()> azione, QWidget* genitore = nullptr);
    void premi() { if (azione_ && isEnabled()) azione_(); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::function<void()> azione_;
};

// A filled circle of a palette colour, centred in its own square.
class Bollino final : public QWidget {
    Q_OBJECT
public:
    Bollino(double diametro, TestoTinto::Tinta tinta, double opacita = 1, double lato = 0, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double diametro_;
    TestoTinto::Tinta tinta_;
    double opacita_;
};

// The grey chevron, turned a quarter when open.
class Freccia final : public QWidget {
    Q_OBJECT
public:
    explicit Freccia(bool aperta, double lato = 14, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool aperta_;
};

// A text in the kit's face, weight and size, coloured from the palette.
TestoTinto* testo(const QString& t, const char* peso, double punti, TestoTinto::Tinta tinta, bool aCapo = false,
                  QWidget* genitore = nullptr);
// One line that elides in the middle when short of room.
QWidget* testoUnaRiga(const QString& t, const char* peso, double punti, TestoTinto::Tinta tinta,
                      Qt::TextElideMode taglio = Qt::ElideRight, QWidget* genitore = nullptr);
// The block frame: a rule along the top and 16 points above and below the content.
QWidget* bloccoSpazio(QWidget* contenuto);
// A column or a row without margins.
QBoxLayout* colonna(QWidget* w, int spazio = 0);
QBoxLayout* riga(QWidget* w, int spazio = 0);

}  // namespace velto
