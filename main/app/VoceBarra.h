#pragma once
// The status item: the brand's dots in the desktop's tray, whose click opens
// and closes the floating panel.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>

class QIcon;

namespace velto {

class VoceBarra : public QObject {
    Q_OBJECT
public:
    explicit VoceBarra(QObject* genitore = nullptr);
    ~VoceBarra() override;

    // Shows the item (once).
    void mostra();
    // Removes the item (the quiet relaunch does it before quitting).
    void togli();
    QSystemTrayIcon* icona() const { return icona_; }
    // Where the item is on screen; empty when the desktop does not say.
    QRect geometria() const;

signals:
    void cliccata();

private:
    QPointer<QSystemTrayIcon> icona_;
};

// The status icon: on a square of side + 2, the app's icon (the brand's four
// dots on their light tile), which stands out from a dark panel by its tile
// and from a light one by its dots. Not a mask: a host that tints masks would
// tint the tile with the dots and lose them on its own panel.
QIcon iconaBarra(double lato);

}  // namespace velto
