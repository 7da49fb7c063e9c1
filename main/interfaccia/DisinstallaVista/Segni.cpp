/*
 * Paints the chevron and the dot with plain QPainter calls and turns the state of a choice into
 * the state of a dot. FrecciaVista is a small fixed-size widget around disegnaFreccia, while the
 * free functions can paint into another view's painter. Both restore the painter they are given.
 */
#include "interfaccia/DisinstallaVista/Segni.h"

#include <QPainterPath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Pallino.h"

namespace velto {

void disegnaFreccia(QPainter& p, QPointF centro, double lato, bool aperta, const QColor& colore, double spessore) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin on the centre, the turn below pivots the mark in place.
    p.translate(centro);
    // A quarter turn anticlockwise makes the downward tip point right.
    if (!aperta) p.rotate(-90);
    QPen penna(colore, spessore, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(penna);
    p.setBrush(Qt::NoBrush);
    // For a side of 8 the points are (-4,-2), (0,2) and (4,-2).
    const double m = lato / 2, h = lato / 4;
    QPainterPath v;
    v.moveTo(-m, -h);
    v.lineTo(0, h);
    v.lineTo(m, -h);
    p.drawPath(v);
    p.restore();
}

Pallino::Stato statoPallino(Disinstalla::StatoGruppo stato) {
    switch (stato) {
        case Disinstalla::StatoGruppo::vuoto: return Pallino::Stato::vuoto;
        case Disinstalla::StatoGruppo::mezzo: return Pallino::Stato::mezzo;
        case Disinstalla::StatoGruppo::pieno: return Pallino::Stato::pieno;
    }
    return Pallino::Stato::vuoto;
}

void disegnaPunto(QPainter& p, QPointF centro, Disinstalla::StatoGruppo stato, const QWidget* vista) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(Pallino::coloreDi(statoPallino(stato), inchiostriDi(vista))));
    p.drawEllipse(centro, latoPallino / 2, latoPallino / 2);
    p.restore();
}

FrecciaVista::FrecciaVista(bool aperta, double lato, QWidget* genitore) : QWidget(genitore), aperta_(aperta), lato_(lato) {
    // Two points spare on each side leave room for the round pen ends: a side of 9 gives a 13
    // point square.
    const int l = static_cast<int>(lato + 4);
    setFixedSize(l, l);
}

void FrecciaVista::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegnaFreccia(p, QPointF(width() / 2.0, height() / 2.0), lato_, aperta_, tintePer(schemaDi(this)).grigio);
}

}  // namespace velto
