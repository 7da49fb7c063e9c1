/*
 * Layouts that size and place their children by rules of their own, with a helper that turns
 * fractional measures into whole pixels. Parents ask for sizeHint and heightForWidth first, then
 * call setGeometry with the final rectangle. Each layout uses the same measuring code for asking
 * and placing, so the height it promises matches what it lays out.
 */
#include "interfaccia/Puntini/Disposizioni.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velto {

// Rounds up so nothing is cut: 32.2 gives 33. The tiny subtraction keeps floating-point noise from
// adding a pixel, so 33.0000000001 stays 33. The negated test also sends NaN to 0, and the cap
// comes before the cast because converting an out-of-range double to int is undefined.
int pixelDaPunti(double v) {
    if (!(v > 0)) return 0;
    return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : static_cast<int>(std::ceil(v - 1e-9));
}

// QLayout leaves its items to the subclass, so they are deleted here.
DisposizioneConFigli::~DisposizioneConFigli() {
    while (!figli_.isEmpty()) delete figli_.takeFirst();
}

GrigliaElastica::GrigliaElastica(const FormaPuntini& forma, QWidget* genitore)
    : DisposizioneConFigli(genitore), forma_(forma) {
    setContentsMargins(0, 0, 0, 0);
}

void GrigliaElastica::impostaForma(const FormaPuntini& forma) {
    forma_ = forma;
    invalidate();
}

QSize GrigliaElastica::sizeHint() const {
    const MisuraPunti m = forma_.misuraPer(std::nullopt);
    return {pixelDaPunti(m.larghezza), pixelDaPunti(m.altezza)};
}

int GrigliaElastica::heightForWidth(int larghezza) const {
    return pixelDaPunti(forma_.misuraPer(double(larghezza)).altezza);
}

void GrigliaElastica::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    // Every child gets the whole rectangle, so several children lie on top of each other.
    for (QLayoutItem* f : figli_) f->setGeometry(r);
}

// The first function maps a width to its height, the second gives the preferred width. Both are
// called without a check, so neither may be empty.
DisposizioneAltezza::DisposizioneAltezza(std::function<double(double)> altezza, std::function<double()> ideale,
                                         QWidget* genitore)
    : DisposizioneConFigli(genitore), altezza_(std::move(altezza)), ideale_(std::move(ideale)) {
    setContentsMargins(0, 0, 0, 0);
}

QSize DisposizioneAltezza::sizeHint() const {
    const double w = ideale_();
    return {pixelDaPunti(w), pixelDaPunti(altezza_(w))};
}

int DisposizioneAltezza::heightForWidth(int larghezza) const { return pixelDaPunti(altezza_(larghezza)); }

void DisposizioneAltezza::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    for (QLayoutItem* f : figli_) f->setGeometry(r);
}

ColonneUguali::ColonneUguali(double spazio, QWidget* genitore) : DisposizioneConFigli(genitore), spazio_(spazio) {
    setContentsMargins(0, 0, 0, 0);
}

int ColonneUguali::altezzaFiglio(QLayoutItem* figlio, double colonna) const {
    // The width is cut down, not rounded, so the height is never asked for more width than
    // setGeometry gives: a column of 33.7 is measured at 33 and placed at 34.
    if (figlio->hasHeightForWidth()) return figlio->heightForWidth(static_cast<int>(colonna));
    return figlio->sizeHint().height();
}

int ColonneUguali::heightForWidth(int larghezza) const {
    const double colonna = larghezzaColonna(larghezza, int(figli_.size()), spazio_);
    int h = 0;
    for (QLayoutItem* f : figli_) h = std::max(h, altezzaFiglio(f, colonna));
    return h;
}

QSize ColonneUguali::sizeHint() const {
    return {int(larghezzaSenzaPropostaColonne), heightForWidth(int(larghezzaSenzaPropostaColonne))};
}

double ColonneUguali::xColonna(int i, double larghezza) const {
    return i * (larghezzaColonna(larghezza, int(figli_.size()), spazio_) + spazio_);
}

void ColonneUguali::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    const double colonna = larghezzaColonna(r.width(), int(figli_.size()), spazio_);
    for (int i = 0; i < figli_.size(); ++i) {
        const int h = altezzaFiglio(figli_[i], colonna);
        // Each position is computed from the index and rounded once, so errors do not add up:
        // columns of 30.4 with a gap of 5 start at 0, 35.4 and 70.8, placed at 0, 35 and 71.
        // Children rest on the bottom edge: one 25 high in a height of 40 starts 15 down.
        const double x = r.x() + xColonna(i, r.width());
        figli_[i]->setGeometry(QRect(int(std::lround(x)), r.y() + r.height() - h, int(std::lround(colonna)), h));
    }
}

RigaACapo::RigaACapo(int spazio, QWidget* genitore) : DisposizioneConFigli(genitore), spazio_(spazio) {
    setContentsMargins(0, 0, 0, 0);
}

// The preferred size is everything on one row: widths 40 and 30 with a gap of 8 ask for 78. Empty
// items, such as hidden widgets, take neither room nor gap.
QSize RigaACapo::sizeHint() const {
    int larghezza = 0, altezza = 0;
    for (QLayoutItem* f : figli_) {
        if (f->isEmpty()) continue;
        const QSize s = f->sizeHint();
        larghezza += (larghezza > 0 ? spazio_ : 0) + s.width();
        altezza = std::max(altezza, s.height());
    }
    return {larghezza, altezza};
}

// As narrow as the widest child, and as high as the rows wrapped at that width.
QSize RigaACapo::minimumSize() const {
    int larghezza = 0;
    for (QLayoutItem* f : figli_)
        if (!f->isEmpty()) larghezza = std::max(larghezza, f->sizeHint().width());
    return {larghezza, heightForWidth(larghezza)};
}

int RigaACapo::heightForWidth(int larghezza) const { return disponi(QRect(0, 0, larghezza, 0), false); }

void RigaACapo::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    disponi(r, true);
}

// Walks the rows and returns their total height, moving children only when `metti` is true. With
// width 100, gap 10 and three items of 40 by 20, the second ends at 90 and fits; the third would
// end at 140, so it goes to y = 30 and the result is 50. With nothing to show the result is 0.
int RigaACapo::disponi(const QRect& r, bool metti) const {
    int x = r.x(), y = r.y(), altezzaRiga = 0;
    for (QLayoutItem* f : figli_) {
        if (f->isEmpty()) continue;
        const QSize s = f->sizeHint();
        // The first item of a row never wraps, even when wider than the row; otherwise it would
        // leave an empty row above it.
        if (x > r.x() && x + s.width() > r.x() + r.width()) {
            x = r.x();
            y += altezzaRiga + spazio_;
            altezzaRiga = 0;
        }
        if (metti) f->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + spazio_;
        altezzaRiga = std::max(altezzaRiga, s.height());
    }
    return y + altezzaRiga - r.y();
}

}  // namespace velto
