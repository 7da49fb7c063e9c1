#pragma once
// Whether the desktop composes our windows: with a compositor a translucent
// window shows its glass and shadows; without one every see-through pixel
// reaches the screen as black, so each translucent window cuts itself to the
// card it shows and paints that card opaque. Wayland always composes; an X
// display is asked live (a compositor may start or stop while Velto runs);
// pictures drawn offscreen are drawn as a compositor would show them.
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace velto {

class OsservaCompositore;

class Composizione final : public QObject {
    Q_OBJECT
public:
    static Composizione& condivisa();
    ~Composizione() override;

    bool attiva() const { return attiva_; }
    // Sets the answer by hand (tests, and displays that cannot be asked).
    void imposta(bool attiva);

signals:
    void cambiata(bool attiva);

private:
    Composizione();

    bool attiva_ = true;
    std::unique_ptr<OsservaCompositore> osserva_;
};

// Keeps a translucent window's on-screen shape to its card while nothing
// composes: the window's mask is the card's outline, so no black margin and no
// room for a shadow covers the screen, and clicks there reach what is below.
// With a compositor the mask goes. `forma` gives the card in the window's
// coordinates; call `aggiorna` whenever the card moves.
class SagomaVetro final : public QObject {
    Q_OBJECT
public:
    SagomaVetro(QWidget* finestra, std::function<QPainterPath()> forma);
    void aggiorna();

protected:
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    QPointer<QWidget> finestra_;
    std::function<QPainterPath()> forma_;
};

// The fill of a glass that is only see-through where something composes it.
QColor vetroPieno(QColor vetro);

}  // namespace velto
