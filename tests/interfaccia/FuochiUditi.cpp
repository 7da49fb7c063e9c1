#include "FuochiUditi.h"

#include <QAccessibleInterface>
#include <QApplication>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/GuidaTastiera.h"

namespace velto::prova {
namespace {

// What a screen reader reads of `w` itself.
QString paroleDi(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : w->accessibleName();
}

// The word that the keyboard is on `w` itself, as it is when heard.
FuocoUdito parolaSu(QWidget* w) {
    return {w, -1, paroleDi(w), w->property("velto.avanzamento").toBool(), sonoParoleDellaFine(w)};
}

}  // namespace

FuochiUditi::FuochiUditi() {
    smaltisciEventi();
    // Qt tells the bridge after the focus change, so a view that announced its
    // drawn control in its focusInEvent has held its own word back by then.
    cambi_ = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget* prima, QWidget* ora) {
        // The keyboard cleared off a control of the active window (QWidget::clearFocus,
        // also when Qt takes it off a control turned off): Qt tells the bridge
        // the keyboard is on that very control, and a screen reader says it again.
        QWidget* detto = ora ? ora : prima && prima->window() == QApplication::activeWindow() ? prima : nullptr;
        if (detto && fuocoDaDire(detto)) uditi_.push_back(parolaSu(detto));
    });
    primaElementi_ = fuocoElementoAnnunciato;
    fuocoElementoAnnunciato = [this](QWidget* vista, int indice, const QString& nome) {
        // -1: the widget's own word, said a moment after it took the keyboard (a task's progress).
        uditi_.push_back(indice < 0 ? parolaSu(vista) : FuocoUdito{vista, indice, nome});
    };
}

FuochiUditi::~FuochiUditi() {
    QObject::disconnect(cambi_);
    fuocoElementoAnnunciato = primaElementi_;
}

std::string descrivi(const FuocoUdito& f) {
    return "«" + f.nome.toStdString() + "» (" + (f.vista ? f.vista->metaObject()->className() : "gone") +
           (f.elemento >= 0 ? " drawn control " + std::to_string(f.elemento) : std::string()) + ")";
}

std::string FuochiUditi::elenco() const {
    std::string s;
    for (const FuocoUdito& f : uditi_) s += (s.empty() ? "" : ", ") + descrivi(f);
    return s.empty() ? "nothing" : s;
}

std::string FuochiUditi::lasciatoAltrove() const {
    if (uditi_.empty()) return {};
    const FuocoUdito& ultimo = uditi_.back();
    QWidget* ora = QApplication::focusWidget();
    if (ultimo.vista && ultimo.vista == ora) return {};
    const std::string dove = ora ? "«" + paroleDi(ora).toStdString() + "» (" + ora->metaObject()->className() + ")" : "nothing";
    return "the last word heard, «" + ultimo.nome.toStdString() + "», was on " +
           (ultimo.vista ? std::string("a control the keyboard then left without a word") : "a control gone since") +
           ", and the keyboard is on " + dove;
}

}  // namespace velto::prova
