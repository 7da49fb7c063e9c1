#pragma once
// A content rebuilt whole keeps the ticks of the rows it still shows: each
// old tick takes the place of its new copy and takes over its state and
// action, so a screen reader keeps the object it was following and hears its
// state change, and the keyboard stays where it was. A row is known again by
// the names on the way to it and its tick's name; names met twice are left
// to the rebuild.
#include <QWidget>

namespace velto {

// A control a rebuilt content keeps while it holds the keyboard (a row of
// tabs): the old one takes its new copy's state and action, and its place,
// so a screen reader keeps the object it was on. False when `nuova` is not
// the same control (other choices).
class ConservataAFuoco {
public:
    virtual ~ConservataAFuoco() = default;
    virtual bool prendiDa(QWidget& nuova) = 0;
    // The copy lives on out of sight and still does the work (a button: the
    // old one is its face, pressed for it and showing what it is set to).
    virtual bool tieneLaCopia() const { return false; }
};

// Notes which widget of `vecchio` holds the keyboard, and takes the keyboard
// off it until conservaCaselle gives it back; call it before `vecchio` leaves
// the window or hides.
void ricordaFuoco(QWidget* vecchio);

// After `nuovo` was built in place of `vecchio` (still alive, or none): moves
// the ticks over, puts the controls of `nuovo` in the Tab chain where the page
// shows them, and gives the keyboard back to the same control, else to the
// first control of the nearest named part around it still there (its row),
// else to the first control of `nuovo`, when `vecchio` held it.
void conservaCaselle(QWidget* vecchio, QWidget* nuovo);

// Whether `vecchio` held the keyboard when ricordaFuoco took it off.
bool avevaIlFuoco(const QWidget* vecchio);

// Gives the keyboard to the first control of `dentro` that Tab reaches and
// that is shown, passing over those only a person chooses (quitting); false when it has none.
bool daiFuocoAlPrimoControllo(QWidget* dentro);

}  // namespace velto
