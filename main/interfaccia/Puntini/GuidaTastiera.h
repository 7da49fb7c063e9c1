#pragma once
// The keyboard's rules that every control of the kit shares, kept in one
// place for the whole application rather than in each control:
// - Return and Enter press the focused button, as Space does;
// - a control that takes the keyboard scrolls into view;
// - Tab follows the order the window reads, also through a part built anew
//   after the window was shown (which Qt's own chain puts last);
// - a list of ticks is one Tab stop: Tab and Shift+Tab leave it at once (a
//   list that is its window's only stop keeps them), and the buttons of a
//   tick's row are reached inside it with Right and Left;
// - a control that goes (hidden, disabled, rebuilt) hands the keyboard to its
//   page, never to the sidebar: to the same control when it comes back, to the
//   nearest control when it went in place, to the first choice (else the first
//   control) of what replaced it, as soon as the page shows one. A key or a
//   click of the person in between leaves the keyboard where the person put it.
#include <QWidget>

namespace velto {

// Puts the rules in place, once; the kit calls it for every control that takes the keyboard.
void guidaTastiera();

// The keyboard belongs to `pagina`, just shown: its first choice, else its
// first control, takes it as soon as the page shows one, unless the person
// moves the keyboard first.
void fuocoDovutoA(QWidget* pagina);
// Whether `pagina` has yet to take the keyboard it is owed, or lost from one of its controls.
bool fuocoAncoraDovutoA(const QWidget* pagina);

// An action of the page has ended and `esito`, built anew for it, shows its
// outcome or the next step: the keyboard, when it is on that page or owed to
// it, goes to the first choice of `esito` (the first finding left), else its
// first control, once `esito` is shown and laid out, however late that comes.
// A keyboard the person put elsewhere (the sidebar, another window) stays there.
void fuocoAllEsito(QWidget* esito);

// `fuori` (a sidebar, a window's own strip) is no place the keyboard is handed to after an action.
void fuoriDallaPagina(QWidget* fuori);

// A control whose press is a deliberate act (quitting): the keyboard reaches
// it by a person's Tab or click only, never by being handed over.
void soloDaScegliere(QWidget* controllo);
bool eSoloDaScegliere(const QWidget* controllo);

}  // namespace velto
