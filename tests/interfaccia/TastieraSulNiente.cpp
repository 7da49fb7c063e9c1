#include "interfaccia/TastieraSulNiente.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QWidget>

namespace velto::prova {
namespace {

// The most rounds of posted events a handover may take (the guide's own waits, a layout, a rebuild put off).
constexpr int giriDiConsegna = 20;

std::string chi(const QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
    return "«" + (i ? i->text(QAccessible::Name) : w->accessibleName()).toStdString() + "» (" + w->metaObject()->className() + ")";
}

// The active window, shown, whose keyboard is on no control it shows; else none.
QWidget* finestraSulNiente() {
    QWidget* finestra = QApplication::activeWindow();
    if (!finestra || !finestra->isVisible()) return nullptr;
    const QWidget* f = QApplication::focusWidget();
    return !f || f->window() != finestra || !f->isVisible() || !f->isEnabled() ? finestra : nullptr;
}

}  // namespace

TastieraSulNiente::TastieraSulNiente() {
    // A timer of no delay runs once the events queued before it are handled: the loop is at rest.
    quiete_.setInterval(0);
    quiete_.setSingleShot(true);
    QObject::connect(&quiete_, &QTimer::timeout, [this] { leggi(); });
    cambi_ = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget* prima, QWidget* ora) {
        if (prima) ultimo_ = chi(prima);
        if (!ora || !ora->isVisible()) quiete_.start();
    });
}

TastieraSulNiente::~TastieraSulNiente() { QObject::disconnect(cambi_); }

void TastieraSulNiente::leggiAdesso() { leggi(); }

void TastieraSulNiente::leggi() {
    // What the events posted by now do with the keyboard comes first: a
    // handover that takes a few turns of the loop is no moment on nothing.
    for (int giro = 0; giro < giriDiConsegna && finestraSulNiente(); ++giro) QCoreApplication::sendPostedEvents();
    if (QWidget* finestra = finestraSulNiente()) {
        const std::string dove = finestra->accessibleName().isEmpty() ? finestra->metaObject()->className()
                                                                      : finestra->accessibleName().toStdString();
        const std::string momento = "the keyboard rests on nothing in the window «" + dove + "», last on " + ultimo_;
        if (momenti_.empty() || momenti_.back() != momento) momenti_.push_back(momento);
    }
}

}  // namespace velto::prova
