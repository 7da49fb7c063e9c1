#include "app/VoceBarra.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "motore/Finestra/Misure.h"
#include "motore/Marchio/FormaIcona.h"
#include "motore/Marchio/Marchio.h"

namespace velto {

QIcon iconaBarra(double lato) {
    const double latoImmagine = lato + 2;
    constexpr int densita = 4;   // drawn large so every panel size scales it down cleanly
    QImage immagine(static_cast<int>(latoImmagine * densita), static_cast<int>(latoImmagine * densita),
                    QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    {
        QPainter p(&immagine);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(densita, densita);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const Rettangolo& r : disponiPuntiMarchio(lato, lato * rigonfioPerLatoMarchio))
            p.drawEllipse(QRectF(r.x + 1, r.y + 1, r.larghezza, r.altezza));
    }
    QIcon icona(QPixmap::fromImage(immagine));
    icona.setIsMask(true);
    return icona;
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
