#pragma once
// A tick in a list of ticks, taken by the keyboard the way desktop lists are:
// Tab enters the list and leaves it at once, the arrows
// (and Home, End) walk its ticks top to bottom, scrolling each into view, and
// Space presses the focused one, the very action a click on its row runs.
// The list is every tick under the same scroll view (else the same window).
#include <QWidget>

class QFocusEvent;
class QKeyEvent;

class QScrollArea;

namespace velto {

class CasellaElenco {
public:
    virtual ~CasellaElenco() = default;
    // The widget that draws the tick and takes the keyboard.
    virtual QWidget* vistaCasella() = 0;
    // What Space does.
    virtual void premiCasella() = 0;
    // Whether the tick can be pressed at all (a bare mark is skipped).
    virtual bool premibile() const = 0;
    // Takes the state, name and action of `nuova`, the same tick as built by a
    // rebuild of its list: the tick stays the object a screen reader follows.
    // False when `nuova` is not a tick of the same kind.
    virtual bool prendiDa(QWidget& nuova) = 0;

protected:
    // For the widget's own event handlers; each answers whether it handled the event.
    bool tastoCasella(QKeyEvent* e);
    void fuocoEntrato(QFocusEvent* e);   // scrolls the tick into view
    bool esceDallElenco(bool avanti);
};

// The tick that `w` is, if any.
CasellaElenco* casellaDi(QObject* w);

// Every scroll view that holds `w` scrolls it into view, with room for its row around it.
void mostraNelloScorrimento(QWidget* w);
// `area` scrolled back to `valore` (a rebuilt content kept at the old one's
// height), the control with the keyboard in it still in sight: a rebuild that
// handed the keyboard to a control out of that height (an outcome at the
// list's top) scrolls to it instead.
void scorriTenendoIlFuoco(QScrollArea* area, int valore);

}  // namespace velto
