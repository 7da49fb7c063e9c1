#pragma once
// A text drawn shorter than it is ends in "…" and is still there whole: under
// the pointer (a tooltip) and for a screen reader (the accessible name). Every
// view of the kit that cuts a text goes through here, so none loses its end.
#include <QString>
#include <Qt>

class QFontMetricsF;
class QHelpEvent;
class QWidget;

namespace velto {

// `intero` as it fits in `larghezza`, cut where `modo` says; `w` then says it
// whole (see diciInteroSeTagliato).
QString testoCheCi(QWidget* w, const QString& intero, const QFontMetricsF& m, double larghezza,
                   Qt::TextElideMode modo = Qt::ElideRight);

// While `tagliato`, `w` says `intero` under the pointer; a tooltip set from
// outside says something of its own and stays. A drawn view with no
// accessible name of its own takes the whole text as its name (a label or a
// button already gives its whole text).
void diciInteroSeTagliato(QWidget* w, bool tagliato, const QString& intero);

// For a view that draws several texts: shows `testo` at the pointer of
// `aiuto`, or hides the tooltip when it is empty.
void mostraSuggerimento(QWidget* w, const QHelpEvent* aiuto, const QString& testo);

}  // namespace velto
