#pragma once
// When a view is what a picture or a check of it should see: shown, every
// widget its layouts took shown too (a layout shows a widget it takes inside a
// showing parent by a queued call), and every event posted before that moment
// handled (the rebuilds views put off to the next turn of the loop, the
// repaints of icons decoded off the interface thread) with the view still so.
// A loaded machine makes each of these late by an unknown time, so they are
// waited for, with a deadline, never counted in rounds. Header only: the
// harness and the interface tests wait the same way.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <functional>
#include <string>

#include "interfaccia/DisinstallaVista/IconeApp.h"

namespace velto::Prove {

// Whether `w` sits in `l` or in one of the layouts nested in it.
inline bool nelLayout(const QLayout& l, const QWidget& w) {
    for (int i = 0; i < l.count(); ++i) {
        QLayoutItem* voce = l.itemAt(i);
        if (!voce) continue;
        if (voce->widget() == &w) return true;
        if (const QLayout* dentro = voce->layout(); dentro && nelLayout(*dentro, w)) return true;
    }
    return false;
}

// A widget as a message names it: its class and, when it has one, its name.
inline std::string nomeWidget(const QWidget& w) {
    std::string n = w.metaObject()->className();
    if (!w.objectName().isEmpty()) n += " «" + w.objectName().toStdString() + "»";
    return n;
}

// Why `radice` is not yet still, or empty when it is.
inline std::string motivoNonFerma(const QWidget& radice) {
    if (!radice.isVisible()) return nomeWidget(radice) + " is not shown";
    for (const QWidget* w : radice.findChildren<QWidget*>()) {
        const QWidget* genitore = w->parentWidget();
        if (w->isWindow() || !genitore || !genitore->isVisible() || !w->isHidden()) continue;
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;   // hidden on purpose
        if (genitore->layout() && nelLayout(*genitore->layout(), *w))
            return nomeWidget(*w) + " in " + nomeWidget(*genitore) + " waits for its queued show";
    }
    return {};
}

// Calls `arrivato` when the event it is posted reaches it.
class Segnaposto final : public QObject {
public:
    explicit Segnaposto(std::function<void()> arrivato) : arrivato_(std::move(arrivato)) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        arrivato_();
        return true;
    }

private:
    std::function<void()> arrivato_;
};

// One turn of the loop, leaving the processor a moment to the threads whose
// answers the loop waits for.
inline void unGiro() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(2);
}

// Turns the loop until every event posted before the call has been handled
// (an event posted at the lowest priority is handled only after every one
// posted before it at a higher one), or `massimoMs` pass: then false.
inline bool codaSmaltita(int massimoMs) {
    QElapsedTimer orologio;
    orologio.start();
    bool arrivato = false;
    Segnaposto segno([&arrivato] { arrivato = true; });
    QCoreApplication::postEvent(&segno, new QEvent(QEvent::User), Qt::LowEventPriority);
    while (!arrivato && orologio.elapsed() < massimoMs) unGiro();
    return arrivato;
}

// Turns the loop until `radice` is still and `manca` (when given) answers
// nothing, and stays so once every event posted before has been handled.
// `manca` says what the view still waits for (a panel's reading, a fade).
// False when `massimoMs` pass first; `motivo` then says what was still moving.
inline bool aspettaVistaFerma(const QWidget& radice, const std::function<std::string()>& manca, int massimoMs,
                              std::string& motivo) {
    QPointer<const QWidget> guardia(&radice);
    QElapsedTimer orologio;
    orologio.start();
    auto cheManca = [&]() -> std::string {
        if (!guardia) return "the view was destroyed";
        if (manca)
            if (std::string m = manca(); !m.empty()) return m;
        if (iconeAppInArrivo()) return "an app icon is still being decoded";
        return motivoNonFerma(radice);
    };
    for (;;) {
        motivo = cheManca();
        if (motivo.empty()) {
            // The rebuilds queued until now run before the view is judged again.
            const bool smaltita = codaSmaltita(massimoMs - static_cast<int>(orologio.elapsed()));
            motivo = smaltita ? cheManca() : "events queued before it were still being handled";
            if (motivo.empty()) return true;
        }
        if (orologio.elapsed() >= massimoMs) return false;
        unGiro();
    }
}

}  // namespace velto::Prove
