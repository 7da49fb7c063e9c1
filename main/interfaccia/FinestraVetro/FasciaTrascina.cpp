#include "interfaccia/FinestraVetro/FasciaTrascina.h"

#include <QAbstractButton>
#include <QCoreApplication>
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

// The strip lies above the page, so a press over a button of the page reaches
// the strip first; handed a window move instead, the button would never be
// clicked, and the window manager would finish the move on the next click.
QAbstractButton* FasciaTrascina::tastoSotto(QPoint p) const {
    auto* finestra = qobject_cast<FinestraSagomata*>(parentWidget());
    QWidget* ospite = finestra ? finestra->ospite() : nullptr;
    if (!ospite) return nullptr;
    for (QWidget* w = ospite->childAt(ospite->mapFrom(finestra, mapToParent(p))); w && w != ospite; w = w->parentWidget())
        if (auto* tasto = qobject_cast<QAbstractButton*>(w)) return tasto->isEnabled() ? tasto : nullptr;
    return nullptr;
}

void FasciaTrascina::premiTasto(QAbstractButton* tasto, QMouseEvent* e) {
    QMouseEvent copia(e->type(), tasto->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->button(),
                      e->buttons(), e->modifiers(), e->pointingDevice());
    QCoreApplication::sendEvent(tasto, &copia);
}

void FasciaTrascina::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (QAbstractButton* tasto = tastoSotto(e->position().toPoint())) {
        tastoPremuto_ = tasto;
        if (tasto->focusPolicy() & Qt::ClickFocus) tasto->setFocus(Qt::MouseFocusReason);
        return premiTasto(tasto, e);
    }
    if (QWindow* w = window()->windowHandle()) w->startSystemMove();
}

void FasciaTrascina::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A quick second click on a button is a second press of it.
    if (QAbstractButton* tasto = tastoSotto(e->position().toPoint())) {
        tastoPremuto_ = tasto;
        return premiTasto(tasto, e);
    }
    if (auto* f = qobject_cast<FinestraSagomata*>(window())) f->azioneDoppioClic();
}

void FasciaTrascina::mouseMoveEvent(QMouseEvent* e) {
    if (tastoPremuto_) premiTasto(tastoPremuto_, e);
}

void FasciaTrascina::mouseReleaseEvent(QMouseEvent* e) {
    if (!tastoPremuto_) return;
    QPointer<QAbstractButton> tasto = tastoPremuto_;
    tastoPremuto_ = nullptr;
    premiTasto(tasto, e);
}

}  // namespace velto
