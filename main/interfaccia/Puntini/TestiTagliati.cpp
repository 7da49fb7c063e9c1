/*
 * Cuts a text to a width and keeps the view's tooltip and accessible name in step with whether
 * anything was lost. testoCheCi does the cutting and passes the outcome to diciInteroSeTagliato,
 * which remembers its own tooltip in a dynamic property of the view.
 */
#include "interfaccia/Puntini/TestiTagliati.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace velto {

namespace {
// The tooltip this code set on a view, told apart from one set from outside.
constexpr const char* suggerimentoDelTaglio = "velto_suggerimentoDelTaglio";
}  // namespace

QString testoCheCi(QWidget* w, const QString& intero, const QFontMetricsF& m, double larghezza,
                   Qt::TextElideMode modo) {
    const QString mostrato = m.elidedText(intero, modo, larghezza);
    diciInteroSeTagliato(w, mostrato != intero, intero);
    return mostrato;
}

void diciInteroSeTagliato(QWidget* w, bool tagliato, const QString& intero) {
    const QString suggerimento = tagliato ? intero : QString();
    // The tooltip is replaced only while it still equals the remembered one. Both are empty on a
    // fresh view, so the first cut passes; the second test spares needless calls when a repaint
    // changes nothing.
    if (w->toolTip() == w->property(suggerimentoDelTaglio).toString() && w->toolTip() != suggerimento) {
        w->setProperty(suggerimentoDelTaglio, suggerimento);
        w->setToolTip(suggerimento);
    }
    if (tagliato && w->accessibleName().isEmpty() && !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
        w->setAccessibleName(intero);
}

void mostraSuggerimento(QWidget* w, const QHelpEvent* aiuto, const QString& testo) {
    if (testo.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(aiuto->globalPos(), testo, w);
}

}  // namespace velto
