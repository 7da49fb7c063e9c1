#include "interfaccia/FinestraVetro/FasciaTrascina.h"

#include <QMouseEvent>
#include <QRegion>
#include <QWindow>

#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "motore/Finestra/Geometria.h"
#include "motore/Finestra/Misure.h"

namespace velto {

using namespace misure;

FasciaTrascina::FasciaTrascina(QWidget* genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}

bool FasciaTrascina::prende(QPoint p) const { return fasciaPrende(p.x(), p.y(), width()); }

void FasciaTrascina::resizeEvent(QResizeEvent*) {
    // Points outside the mask pass to the widgets underneath.
    const int colonna = static_cast<int>(larghezzaColonnaFasciaPunti);
    QRegion r(0, 0, colonna, static_cast<int>(altezzaFasciaPunti) + 1);
    r += QRegion(colonna, 0, std::max(0, width() - colonna), static_cast<int>(altezzaFasciaAltrovePunti) + 1);
    setMask(r);
}

void FasciaTrascina::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (QWindow* w = window()->windowHandle()) w->startSystemMove();
}

void FasciaTrascina::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (auto* f = qobject_cast<FinestraSagomata*>(window())) f->azioneDoppioClic();
}

}  // namespace velto
