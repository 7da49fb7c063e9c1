#pragma once
// What a screen reader is told about the kit's views that draw their controls
// themselves: a view that paints several controls (the sidebar's entries, the
// appearance options) shows each as an element of its own that can be pressed;
// a drawn switch is a check box with its on/off state; a row of dots that sets
// a level is one adjustable element with its value. Views marked here keep
// their real child widgets on the tree as well.
#include <QAccessible>
#include <QAbstractButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace velto {

// One control drawn inside a view.
// A control described by words of its view's as the keyboard was handed to
// it (its question, its page's headline), until the person moves on; in a view
// that draws its controls, the drawn one they go with (its index, once told).
inline constexpr const char* proprietaDescrittoAllArrivo = "velto.descrittoDallaDomanda";
inline constexpr const char* proprietaElementoDescritto = "velto.elementoDescritto";
// The size, in Qt's points, a view that paints its own words (a figure) draws the largest of them at.
inline constexpr const char* proprietaPuntiDelTesto = "velto.puntiDelTesto";

struct ElementoDisegnato {
    std::function<QString()> nome;
    QAccessible::Role ruolo = QAccessible::Button;
    std::function<QRect()> rettangolo;       // in the view's coordinates
    std::function<bool()> scelto;            // chosen, selected or on; none: not a choice
    std::function<bool()> premibile;         // none: always
    std::function<void()> premi;
    std::function<bool()> aFuoco;            // none: never takes the keyboard
};

// The view shows `elementi` after its child widgets.
void mostraElementiDisegnati(QWidget* vista, std::vector<ElementoDisegnato> elementi);

// Tells a screen reader that the keyboard is now on the view's drawn control
// `indice`, once this turn of the event loop is done, and only if the view is
// still shown with the keyboard it had: a view taken away meanwhile says
// nothing. Qt's own word that the view took the keyboard, which comes after
// the view's focusInEvent and would name the view instead, is not passed on.
void annunciaFuocoElemento(QWidget* vista, int indice);
// Also called by annunciaFuocoElemento and dopoUnAttimoDiFuoco, when set (-1
// for the widget itself): a test hears the word where no screen reader's bridge runs.
extern std::function<void(QWidget* vista, int indice, const QString& nome)> fuocoElementoAnnunciato;

// The keyboard has just come to `w` (a task's progress) without a person's Tab:
// Qt's word is held back and said only once `w` has kept the keyboard a
// moment. A task that ends at once, or a card that comes in front of it (the
// helper's approval), is heard as its end or its card alone, not first as a
// word on progress already gone by the time a screen reader reads it.
void dopoUnAttimoDiFuoco(QWidget* w);
// Whether the word dopoUnAttimoDiFuoco holds back for `w` is still to be said.
bool fuocoNonAncoraDetto(const QWidget* w);

// The next word Qt gives a screen reader that the keyboard is on `w` itself,
// before this turn of the event loop ends, is not passed on: the keyboard
// taken off a control only for a moment (a rebuild that hands it straight
// back) is no focus change to hear.
void taciIlProssimoFuocoDi(QWidget* w);
// The keyboard back on `w`, the very control that had it a moment ago (kept
// through a rebuild): a screen reader is still on it and hears nothing, not
// even the word of its drawn control.
void ridaiFuocoInSilenzio(QWidget* w);
// Takes the keyboard off `w` without a word to a screen reader: it is handed
// on at once (a rebuild giving it back, the page owed it).
void togliFuocoInSilenzio(QWidget* w);
// Whether Qt's word that the keyboard is now on `o` itself goes on to a
// screen reader; a word held back by taciIlProssimoFuocoDi is spent by the
// asking. The bridge's filter asks it, and a test that hears Qt's focus
// changes where no bridge runs asks it the same.
bool fuocoDaDire(const QObject* o);
// Whether Qt's next word on `w` is held back now, without spending it.
bool fuocoTaciuto(const QObject* w);

// Tells a screen reader that the state `cambiato` names (checked, …) of the view's drawn control `indice` changed.
void annunciaStatoElemento(QWidget* vista, int indice, QAccessible::State cambiato);
// Also called by annunciaStatoElemento, when set, with the drawn control's
// name: a test hears the change where no screen reader's bridge runs.
extern std::function<void(const QString& nome, QAccessible::State cambiato)> statoElementoAnnunciato;

// A drawn button that switches something on and off: a check box whose state `acceso` tells.
void segnaInterruttore(QWidget* tasto, std::function<bool()> acceso);

// A drawn tick that chooses something: a check box named by the widget's
// accessible name, in the state `stato` gives; a press or a toggle runs
// `inverti`, the very action a click on its row runs. Without `inverti` the
// box only shows the state. Marked before the widget's first name is set.
void segnaCasella(QWidget* casella, std::function<Qt::CheckState()> stato, std::function<void()> inverti);

// A widget that a click presses (a row, a heading that opens): a button whose
// press runs `premi`, named by its accessible name or, without one, by the
// words it shows (its labels and drawn texts in reading order, without glyphs
// and without the controls inside it).
void segnaPremibile(QWidget* vista, std::function<void()> premi);

// A pressed widget that opens and closes what it heads (a group's "›"/"⌄"):
// a screen reader hears it expandable, and whether `aperto` says it is open.
void segnaEspandibile(QWidget* vista, std::function<bool()> aperto);

// A drawn button that is one of several choices excluding each other (a
// card among cards): a radio button in the state `scelta` gives; a press
// clicks it. Marked before the button's first name is set; after each change
// of choice, annunciaScelta tells a screen reader.
void segnaOpzione(QAbstractButton* tasto, std::function<bool()> scelta);
void annunciaScelta(QWidget* vista);

// Tells a screen reader the outcome `riga` shows (a file gone back), by its
// accessible name, before the keyboard moves on.
void annunciaEsito(QWidget* riga);
// Also called by annunciaEsito, when set: a test hears the outcome where no screen reader's bridge runs.
extern std::function<void(QWidget*)> esitoAnnunciato;

// Lines read one after the other as one text: a line that ends without a stop gets one.
QString righeInUnaFrase(const QStringList& righe);
// The words a screen reader reads of `dentro`: its own (a label's, its
// name), else the texts shown under it in reading order, controls left out.
QStringList paroleMostrateIn(const QWidget* dentro);

// A drawn text (a figure, a caption, a label): static text named by the
// view's accessible name. Marked before the view's first name is set.
void segnaTesto(QWidget* vista);

// A card that asks the person something (the helper's approval): a dialog
// named by `domanda` and described by `spiegazione`, so the button the
// keyboard lands on in it is heard with the question it answers.
void segnaDomanda(QWidget* carta, const QString& domanda, const QString& spiegazione);

// A view that sets a level from 0 to 100 in steps of `passo`: one adjustable element.
struct Regolazione {
    std::function<int()> valore;
    std::function<QString()> testoValore;
    std::function<void(int)> imposta;
    std::function<void()> aumenta, diminuisce;
    int passo = 1;
};
void segnaRegolabile(QWidget* vista, Regolazione r);

}  // namespace velto
