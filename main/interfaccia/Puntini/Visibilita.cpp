/*
 * Follows whether a root's window can be seen and hands the answer to the views below it.
 * SondaVisibilita filters the events of the window and of its native handle and queues a report
 * for those that matter; the report reaches SeguiVisibilita::ricevi, which emits cambiata only
 * when the value differs. Views find their follower by climbing their parents.
 */
#include "interfaccia/Puntini/Visibilita.h"

#include <QEvent>
#include <QMetaObject>
#include <QWindow>

namespace velto {

SondaVisibilita::SondaVisibilita(QWidget* genitore, std::function<void(bool)> cambia)
    : QWidget(genitore), cambia_(std::move(cambia)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    segui();
}

bool SondaVisibilita::finestraVisibile() const {
    const QWidget* f = finestra_.data();
    if (!f || !f->isVisible() || f->isMinimized()) return false;
    return esposta_;
}

bool SondaVisibilita::event(QEvent* e) {
    // A new parent may belong to another window, so the window is looked up again.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) segui();
    return QWidget::event(e);
}

void SondaVisibilita::segui() {
    // Without a parent, window() would return the probe itself.
    QWidget* f = parentWidget() ? window() : nullptr;
    if (f != finestra_.data()) osservaFinestra(f);
    riferisci();
}

void SondaVisibilita::osservaFinestra(QWidget* finestra) {
    // The old filters go first, or a window left behind would keep reporting here.
    if (finestra_) finestra_->removeEventFilter(this);
    if (maniglia_) maniglia_->removeEventFilter(this);
    finestra_ = finestra;
    maniglia_ = nullptr;
    if (!finestra_) return;
    finestra_->installEventFilter(this);
    // A window with no native handle yet is watched alone; the Show case calls this again once the
    // handle exists.
    if ((maniglia_ = finestra_->windowHandle())) maniglia_->installEventFilter(this);
}

bool SondaVisibilita::eventFilter(QObject* oggetto, QEvent* e) {
    switch (e->type()) {
        case QEvent::Show:
            // The native window may only exist from the first show on.
            if (oggetto == finestra_ && finestra_->windowHandle() != maniglia_) osservaFinestra(finestra_);
            esposta_ = true;
            riferisci();
            break;
        case QEvent::Expose:
            // The event comes when exposure is lost as well as gained, so the handle is asked
            // which it is.
            if (oggetto == maniglia_) esposta_ = maniglia_->isExposed();
            riferisci();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Close:
            riferisci();
            break;
        default: break;
    }
    // False lets the event go on to its receiver: the probe only watches.
    return false;
}

// The value is read when the report runs, so a burst of events ends in the
// window's true state; a probe that has gone meanwhile gets nothing.
void SondaVisibilita::riferisci() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (cambia_) cambia_(finestraVisibile());
        },
        Qt::QueuedConnection);
}

SeguiVisibilita::SeguiVisibilita(QWidget* radice) : QObject(radice) {
    // The probe queues its first report while being built, so ricevi runs only after this
    // constructor is done.
    sonda_ = new SondaVisibilita(radice, [this](bool v) { ricevi(v); });
    sonda_->setGeometry(radice->rect());
    sonda_->lower();
    radice->installEventFilter(this);
}

bool SeguiVisibilita::eventFilter(QObject* oggetto, QEvent* e) {
    if (e->type() == QEvent::Resize && sonda_ && oggetto == parent())
        sonda_->setGeometry(static_cast<QWidget*>(oggetto)->rect());
    return false;
}

void SeguiVisibilita::ricevi(bool valore) {
    if (valore == si_) return;
    si_ = valore;
    emit cambiata(si_);
}

SeguiVisibilita* visibilitaDi(const QWidget* vista) {
    // The climb starts at the view itself, so a root finds its own follower.
    for (const QWidget* w = vista; w; w = w->parentWidget())
        if (auto* s = w->findChild<SeguiVisibilita*>(QString(), Qt::FindDirectChildrenOnly)) return s;
    return nullptr;
}

bool inVista(const QWidget* vista) {
    const SeguiVisibilita* s = visibilitaDi(vista);
    return !s || s->si();
}

}  // namespace velto
