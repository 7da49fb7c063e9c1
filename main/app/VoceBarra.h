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

// The status icon: the brand's four dots in black on a transparent square of
// side + 2, drawn as a mask so the desktop tints it.
QIcon iconaBarra(double lato);

}  // namespace velto
