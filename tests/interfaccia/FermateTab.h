#pragma once
// What the keyboard alone meets in a view: its Tab stops, walked with Tab
// itself from the control that has the focus until the walk comes back, each
// with what a screen reader says of it and where it lies. From them the
// keyboard faults follow: a stop out of sight in its view, a stop with no name
// or a glyph for a name, two stops that sound the same and act on different
// things, a chain that jumps back against the reading order (or that
// Shift+Tab walks in another order), a shown button Tab never reaches, a list that takes
// more than one stop, a ring that crosses words or drawn marks (a round tick,
// an icon) or is cut by the views around
// it, a tick that loses the keyboard or its object when Space presses it, and
// a key that gives a screen reader more than one word of where the keyboard
// is (or none), as each Tab, arrow and Space of the walk is heard.
#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace velto::prova {

struct FermataTab {
    QPointer<QWidget> vista;        // the widget with the focus
    QString nome;                   // what a screen reader says of it (its focused drawn control's, if any)
    QAccessible::Role ruolo = QAccessible::NoRole;
    QRect dove;                     // in the root's coordinates
    QRect visto;                    // the part of it its scrolled areas and views around it leave in sight
    QPointer<QWidget> elenco;       // the list a tick belongs to (its scroll view), none when not a tick
    QRect luogo;                    // where its widget lies in the window's layout, its scrolled areas unscrolled
    QRectF anello;                  // where its painting draws the keyboard's ring, in the root's coordinates (none: empty)
    QRectF anelloInVista;           // the part of the view that draws the ring left in sight
    std::vector<QString> paroleSullAnello;   // the words drawn across or touching that ring
    std::vector<QRect> segniSullAnello;      // the marks (ticks, icons) drawn across or touching it
    std::vector<std::string> uditi;          // the focus words a screen reader heard for the key that reached it
    std::string lasciato;                    // where those words left a screen reader, when not on this stop
    bool mossa = true;                       // that key moved the keyboard (a window's only stop keeps it)
};

// The Tab stops of `radice`'s window that lie in `radice`, in the order Tab
// visits them, starting after the focus as it is now; the focus is put back.
std::vector<FermataTab> fermateTab(QWidget& radice);

// One fault: the rule it breaks ("in vista", "nome", "distinto", "ordine",
// "elenco", "anello", "spazio", "un fuoco per tasto", "sulla tastiera", "raggiungibile"), the stop it names and what is wrong.
struct DifettoTab {
    std::string regola, controllo, cosa;
};
// The faults of `radice`'s stops; the reading order is read within each of
// `regioni` (a sidebar, a page) on its own, and among the stops in none.
std::vector<DifettoTab> difettiDelleFermate(QWidget& radice, const std::vector<QWidget*>& regioni = {});

// Space on the first tick of `radice`'s stops, twice: the keyboard stays on
// the same tick, passing through no other control on the way, and the tick is
// still the same object and says its new state.
// Empty when there is no tick or it held; else the fault.
std::vector<DifettoTab> difettiDellaSpunta(QWidget& radice);

// Where the keyboard is now, read as the person sees it: the control that
// holds it lies whole in the part of its window its scrolled areas and the
// views around it leave in sight. Empty when it does (or nothing holds it), else the fault.
std::string fuocoFuoriVista();

// The description a screen reader reads with the control that has the
// keyboard now comes from what the window shows: each of its sentences is
// words shown in the window now. A sentence shown nowhere (a question or
// headline of a view gone since, a key only a screen reader is told) is the fault.
std::string descrizioneDaAltrove();
// The words a control was described by as the keyboard was handed to it (a
// view's headline, a question) are its own only while it has the keyboard:
// every control of `radice`'s window that lost the keyboard and still carries
// them, shown or not (a screen reader reads the whole tree), as a fault.
std::vector<std::string> descrittiSenzaLaTastiera(QWidget& radice);

// The audit of one state: every rule above read on `vista` (its window made
// active first), and every headline that counts its page's list read against
// that list (prova::titoliCheNonContano), each fault a test failure that names
// the page, the state, the rule and the control.
void controllaFermate(QWidget& vista, const std::string& pagina, const std::string& stato,
                      const std::vector<QWidget*>& regioni = {});

}  // namespace velto::prova
