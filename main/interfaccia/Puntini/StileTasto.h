#pragma once
// The look of every button of the app: the capsule face of the kit's text
// buttons (`FacciaTasto`, drawn by `disegnaStileTasto` with its pressed and
// disabled looks), the press that only shrinks and dims (`applicaPressione`), and
// `TastiConferma`, which binds Return to a "Sì, …" button and Escape to "Annulla".
#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

#include "motore/Puntini/Colore.h"

class QAbstractButton;
class QPainter;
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
// How far what a control draws stays in from its edge, clear of that ring
// (two strokes of 2 points).
inline constexpr int rientroDallAnello = 5;

// Where the arrows, Home and End move a row of choices from the one at `qui`
// (0 to `ultima`): nothing for any other key.
std::optional<int> sceltaDaTasto(int tasto, int qui, int ultima);

// The ring over the whole of `controllo` while it has the focus.
void disegnaFuocoSeCe(QPainter& p, const QWidget* controllo, double raggio);
// For a button that is only its text: a line of ink under it while it has the focus.
void sottolineaFuocoSeCe(QPainter& p, const QWidget* controllo);

// The kit's drawn buttons take the focus from the keyboard only: a click
// presses without leaving a ring behind.
void prendeFuocoDaTastiera(QWidget* controllo);

namespace TastiConferma {
// Binds the keyboard key the title answers (if any) to the button, in its window.
void applica(QAbstractButton* tasto, const QString& titolo);
}

}  // namespace velto
