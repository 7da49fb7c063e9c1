#include "app/VoceBarra.h"

#include <QIcon>
#include <QPixmap>

#include "interfaccia/Marchio/IconaVelto.h"
#include "motore/Finestra/Misure.h"

namespace velto {

QIcon iconaBarra(double lato) {
    // Drawn large so every panel size scales it down cleanly. A tray cannot
    // reliably say its panel's colour: the icon is the launcher's, the dots on
    // their light tile, and reads on dark and light panels alike, whatever
    // the host makes of it.
    constexpr int densita = 4;
    return QIcon(QPixmap::fromImage(immagineIconaVelto(static_cast<int>((lato + 2) * densita))));
}

VoceBarra::VoceBarra(QObject* genitore) : QObject(genitore) {}

VoceBarra::~VoceBarra() { delete icona_; }

void VoceBarra::mostra() {
    if (icona_) return;
    icona_ = new QSystemTrayIcon(iconaBarra(misure::latoIconaPunti), this);
    icona_->setToolTip(QStringLiteral("Velto"));
    connect(icona_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason) { emit cliccata(); });
    icona_->show();
}

void VoceBarra::togli() {
    if (icona_) icona_->hide();
}

QRect VoceBarra::geometria() const { return icona_ ? icona_->geometry() : QRect(); }

}  // namespace velto
