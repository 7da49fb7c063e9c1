/*
 * Computes how many equal columns fit the width, then walks the items row by row; the same walk
 * measures the height or places the items, so the two cannot disagree.
 */
#include "interfaccia/Monitor/GrigliaAdattiva.h"

#include <algorithm>
#include <cmath>

namespace velto {

GrigliaAdattiva::GrigliaAdattiva(double minimo, double spazioColonne, double spazioRighe, QWidget* genitore)
    : DisposizioneConFigli(genitore), minimo_(minimo), spazioColonne_(spazioColonne), spazioRighe_(spazioRighe) {
    setContentsMargins(0, 0, 0, 0);
}

int GrigliaAdattiva::colonne(double larghezza) const {
    // One gap is added to the width because n columns have n - 1 gaps: with a minimum of 170 and a
    // gap of 14, a width of 354 gives 368 / 184 = 2. A narrower layout still gets one column.
    return std::max(1, static_cast<int>(std::floor((larghezza + spazioColonne_) / (minimo_ + spazioColonne_))));
}

int GrigliaAdattiva::disponi(const QRect& r, bool posa) const {
    const int n = colonne(r.width());
    const double larga = (r.width() - (n - 1) * spazioColonne_) / n;
    double y = r.y();
    for (int inizio = 0; inizio < figli_.size(); inizio += n) {
        int alta = 0;
        for (int i = inizio; i < std::min<int>(inizio + n, int(figli_.size())); ++i)
            alta = std::max(alta, figli_[i]->sizeHint().height());
        for (int i = inizio; posa && i < std::min<int>(inizio + n, int(figli_.size())); ++i) {
            const double x = r.x() + (i - inizio) * (larga + spazioColonne_);
            figli_[i]->setGeometry(QRect(qRound(x), qRound(y), qRound(larga), alta));
        }
        y += alta + spazioRighe_;
    }
    // Removes the gap added after the last row.
    return figli_.isEmpty() ? 0 : qRound(y - r.y() - spazioRighe_);
}

QSize GrigliaAdattiva::sizeHint() const {
    const int larga = qRound(minimo_);
    return {larga, heightForWidth(larga)};
}

int GrigliaAdattiva::heightForWidth(int larghezza) const { return disponi(QRect(0, 0, larghezza, 0), false); }

void GrigliaAdattiva::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    disponi(r, true);
}

}  // namespace velto
