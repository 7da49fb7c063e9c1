/*
 * Wraps a content widget in one of two dressings, fixed at construction by a single flag that
 * layout, card rectangle and painting all follow. In a page the layout just pins the content to
 * the top left and nothing is painted. As a card, the layout's margins and the painted rectangle
 * come from the same constants, so the content stays inside the card drawn behind it.
 */
#include "interfaccia/Puntini/Modale.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Pittogramma.h"

namespace velto {

VestitoModale::VestitoModale(QWidget* contenuto, bool inPagina, QWidget* genitore)
    : QWidget(genitore), inPagina_(inPagina) {
    auto* l = new QVBoxLayout(this);
    if (inPagina) {
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contenuto, 0, Qt::AlignLeft | Qt::AlignTop);
        l->addStretch(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return;
    }
    // Room around the card for its shadow.
    const int ombra = int(ombraModale);
    // 30 of shadow plus 28 of padding give 58 on three sides; the bottom adds the shadow's drop of
    // 12, making 70.
    l->setContentsMargins(ombra + int(paddingModale), ombra + int(paddingModale), ombra + int(paddingModale),
                          ombra + int(discesaOmbraModale) + int(paddingModale));
    l->addWidget(contenuto);
    setAttribute(Qt::WA_TranslucentBackground);
}

QRectF VestitoModale::scheda() const {
    if (inPagina_) return {};
    // Must match the margins less the padding: a 400 by 300 widget gives a 340 by 228 card.
    return QRectF(rect()).adjusted(ombraModale, ombraModale, -ombraModale, -ombraModale - discesaOmbraModale);
}

void VestitoModale::paintEvent(QPaintEvent*) {
    if (inPagina_) return;
    const Schema s = schemaDi(this);
    const Inchiostri k = Inchiostri::per(s);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = scheda();
    // The shadow: black, 30 points soft, 12 points down, in rings of falling strength.
    const double opacita = s == Schema::scuro ? 0.5 : 0.14;
    constexpr int anelli = 15;
    p.setPen(Qt::NoPen);
    // Largest ring first, 15 points out on each side, down to 1; the translucent layers add up, so
    // the shadow darkens towards the card.
    for (int i = anelli; i >= 1; --i) {
        const double d = ombraModale * i / anelli;
        const double peso = std::exp(-3.0 * i / anelli);
        p.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(opacita * peso * 2.2 / anelli)));
        p.drawPath(rettangoloContinuo(r.translated(0, discesaOmbraModale).adjusted(-d / 2, -d / 2, d / 2, d / 2),
                                      raggioModale + d / 2));
    }
    p.fillPath(rettangoloContinuo(r, raggioModale), qColore(k.fondo));
    QPen bordo(qColore(k.linea), 1);
    bordo.setCapStyle(Qt::FlatCap);
    bordo.setJoinStyle(Qt::MiterJoin);
    // Inset by half the pen's width, which keeps the whole edge within the card.
    p.strokePath(rettangoloContinuo(r.adjusted(0.5, 0.5, -0.5, -0.5), raggioModale - 0.5), bordo);
}

QWidget* vestiDaModale(QWidget* contenuto, bool inPagina, QWidget* genitore) {
    return new VestitoModale(contenuto, inPagina, genitore);
}

}  // namespace velto
