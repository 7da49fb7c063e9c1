#pragma once
// The look of every button of the app: the capsule face of the kit's text
// buttons (`FacciaTasto`, drawn by `disegnaStileTasto` with its pressed and
// disabled looks), the press that only shrinks and dims (`applicaPressione`), and
// `TastiConferma`, which binds Return to a "Sì, …" button and Escape to "Annulla".
#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>

#include <optional>

#include "motore/Puntini/Colore.h"

class QAbstractButton;
class QPainter;
class QPainterPath;
class QWidget;

namespace velto {

struct FacciaTasto {
    QString titolo;
    bool pieno = false;
    QColor tinta;
    bool sopra = false;
    bool compatto = false;
    std::optional<QColor> coloreSopra;
    bool tintaSoloSopra = false;
    bool lavora = false;
    bool premuto = false;
};

inline constexpr double altezzaTasto = 36, altezzaTastoCompatto = 28, rientroTitoloTasto = 12;

// The face's size: compact faces are as wide as their title plus the insets;
// others ask for that width at least and take all they are given.
QSizeF misuraFaccia(const QString& titolo, bool compatto);
void disegnaFaccia(QPainter& p, const QRectF& r, const FacciaTasto& f, Schema s);
// True when a face `larghezza` wide cuts its title short ("…").
bool titoloTagliato(const QString& titolo, bool compatto, double larghezza);

// The whole style: hover and press only while enabled, 40 % opacity when
// disabled, shrinking to 0.96 while pressed in any case.
void disegnaStileTasto(QPainter& p, const QRectF& r, FacciaTasto f, bool attivo, bool premuto, Schema s);

// Shrinks the painter about the centre of `r` and dims it while pressed.
void applicaPressione(QPainter& p, const QRectF& r, bool premuto);

// The keyboard's mark on a drawn control that has the focus: a ring of ink
// just inside `r` (corners of `raggio`) over a ring of the background, so one
// of the two stands out on any face, filled or bare, light or dark.
void disegnaAnelloFuoco(QPainter& p, const QRectF& r, double raggio, Schema s);
// The width the ring's two strokes take in from its edge.
inline constexpr double spessoreAnello = 4;
// How far what a control draws stays in from its edge, clear of that ring
// with a point to spare.
inline constexpr int rientroDallAnello = 5;
static_assert(rientroDallAnello >= spessoreAnello + 1);

// A ring as drawn: its outer edge, in the coordinates of the control it was
// drawn on, and the radius of its corners; or the line a text button draws
// under its words instead, which has no inside.
struct AnelloFuoco {
    QRectF bordo;
    double raggio = 0;
    bool linea = false;
};
// What lies inside the ring's strokes, clear of them: the words it marks belong there.
QPainterPath dentroDellAnello(const AnelloFuoco& a);
// The ring drawn on `controllo` the last time it was painted with one (each
// drawing of a ring notes it on the control it paints), none after
// `dimenticaAnello`: what a check of the words under it reads.
std::optional<AnelloFuoco> anelloDisegnato(const QWidget* controllo);
void dimenticaAnello(QWidget* controllo);

// Where the arrows, Home and End move a row of choices from the one at `qui`
// (0 to `ultima`): nothing for any other key.
std::optional<int> sceltaDaTasto(int tasto, int qui, int ultima);

// The ring over the whole of `controllo` while it has the focus.
void disegnaFuocoSeCe(QPainter& p, const QWidget* controllo, double raggio);
// For a button that is only its text: a line of ink under it while it has the focus.
void sottolineaFuocoSeCe(QPainter& p, const QWidget* controllo);
// The line's thickness and a point above it: such a button is that much
// taller than its words, and draws them in `sopraLaLinea` of it.
inline constexpr int spessoreSottolineatura = 2;
inline constexpr int spazioSottolineatura = spessoreSottolineatura + 1;
QRect sopraLaLinea(const QWidget* controllo);

// The kit's drawn buttons take the focus from the keyboard only: a click
// presses without leaving a ring behind.
void prendeFuocoDaTastiera(QWidget* controllo);

namespace TastiConferma {
// Binds the keyboard key the title answers (if any) to the button, in its window.
void applica(QAbstractButton* tasto, const QString& titolo);
}

}  // namespace velto
