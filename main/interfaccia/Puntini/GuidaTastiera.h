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

// What a window's focusNextPrevChild does, for Qt's own moves of the
// keyboard that the guide's Tab does not make: a control disabled or hidden
// under the keyboard passes nothing along the chain (the sidebar, which a
// screen reader would hear for a moment: the guide hands it to the page),
// and the arrows on a button move in the window's reading order without
// leaving the page for the sidebar or the window's own strip.
bool fuocoAvantiNellaFinestra(QWidget* finestra, bool avanti);

// The button the pointer has just pressed inside `dentro`, while what its
// press opens is not shown yet; none else. A content rebuilt by that press
// takes it for where the keyboard was, as a key on it would have left it,
// and the guide leaves that press to the rebuild from then on.
QWidget* premutoDalPuntatoreIn(const QWidget* dentro);

// Puts the rules in place, once; the kit calls it for every control that takes the keyboard.
void guidaTastiera();

// The keyboard belongs to `pagina`, just shown: its first choice, else its
// first control, takes it as soon as the page shows one, unless the person
// moves the keyboard first.
void fuocoDovutoA(QWidget* pagina);
// The same, back from a view that a control of `pagina` opened and whose way
// back closed it: the control named `controllo` (its object or accessible name) takes the
// keyboard, a switch too, when the page shows it; else the page's first choice.
void fuocoDovutoA(QWidget* pagina, const QString& controllo);
// Whether `pagina` has yet to take the keyboard it is owed, or lost from one of its controls.
bool fuocoAncoraDovutoA(const QWidget* pagina);

// An action of the page has ended and `esito`, built anew for it, shows its
// outcome or the next step: the keyboard, when it is on that page or owed to
// it, goes to the first choice of `esito` (the first finding left), else its
// first control, once `esito` is shown and laid out, however late that comes.
// A keyboard the person put elsewhere (the sidebar, another window) stays there.
void fuocoAllEsito(QWidget* esito);

// `spento`, the control the keyboard was on, stands again in a page built
// anew but turned off (its own press started a reading first): the keyboard
// waits on nothing, and a screen reader hears nothing, until it turns on again
// (then it is the keyboard's again) or goes (then what the page shows in its
// place takes it). One that stays off a while lets the keyboard go to the
// nearest control.
void fuocoAspettaIl(QWidget* spento);
// The control turned off that the keyboard waits for now, if any.
QWidget* spentoCheAttendeIlFuoco();

// `fuori` (a sidebar, a window's own strip) is no place the keyboard is handed to after an action.
void fuoriDallaPagina(QWidget* fuori);
// `vista` is on its way out (a page fading while the next one comes): still
// drawn, but nothing in it is handed the keyboard or read as another view's question.
void inUscita(QWidget* vista);

// A control whose press is a deliberate act (quitting): the keyboard reaches
// it by a person's Tab or click only, never by being handed over.
void soloDaScegliere(QWidget* controllo);
// Whether `controllo`, or a row around it, is such a control.
bool eSoloDaScegliere(const QWidget* controllo);
// A switch (a row whose press turns a setting on or off at once, the
// watchdog's «In tempo reale»): a stray Space must not turn it off, so the
// keyboard comes to it by the person's choice only, never after an action
// that did not concern it.
void interruttore(QWidget* riga);

// The control a page means the keyboard for when it is handed to the page
// whole (the arrival a page is about): taken before the page's first control.
void bersaglio(QWidget* controllo);

// A control the keyboard waits on while a task runs (its progress text, the
// general check's «Ferma»): when it goes, the task has ended, and the end's
// words take the keyboard first.
void attesaDelCompito(QWidget* controllo);
// Whether `w` is what the keyboard waits on while a task runs, and not the words that tell its end.
bool diceComeVaUnCompito(const QWidget* w);

// The words that tell how a task ended (a check's title, the outcome of a
// move): a stop of their own, and the keyboard that waited on the task (its
// progress, its button) goes to them first when it ends, so a screen reader
// reads them before anything else; the next control is one Tab away.
void paroleDellaFine(QWidget* parole);
bool sonoParoleDellaFine(const QWidget* w);
// The end's words shown under `dentro`, if there are any to hand the keyboard to.
QWidget* paroleDellaFineIn(QWidget* dentro);

// Words that head the view around them however small they are drawn (the
// level a map has open, named by its breadcrumb): the control the keyboard is
// handed to as that view opens is heard with them, not with a larger title
// further out that stays the same from view to view.
void titoloDellaVista(QWidget* parole);

// The way back of a confirmation whose yes deletes for ever («Annulla»,
// «Indietro»): a keyboard handed to the confirmation starts there, so a
// Return pressed on through the last step never answers yes.
void viaDiRitorno(QWidget* tasto);
// The words that ask a confirmation's question («Elimino 35,4 MB per
// sempre: va bene?», the list of what goes), while `chiede` (a page's title
// asks only at its confirmation): its way back, and any of its buttons the
// keyboard is handed to, is described by them, so a screen reader reads the
// question with the button; a person's Tab between them hears names alone.
// Words shown as a label wrap, so the question is seen whole at any width.
void domandaDellaConferma(QWidget* parole, bool chiede = true);
// The question shown nearest around `controllo`, as read; empty when none asks there.
QString domandaIntorno(const QWidget* controllo);
// The way back shown under `dentro`, if there is one to hand the keyboard to.
QWidget* viaDiRitornoIn(QWidget* dentro);

}  // namespace velto
