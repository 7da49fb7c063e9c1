#pragma once
// The shell's colours and faces for the current scheme.
#include <QColor>
#include <QFont>
#include <QString>

#include "motore/Finestra/Aspetto.h"

namespace velto {

struct Tinte {
    QColor fondo, inchiostro, grigio, vuoto, linea, segnale, verde;
};
// The seven-colour palette for a scheme (exact 8-bit channels).
Tinte tintePer(Schema s);

// The app's own face ("Jost") in a weight ("Bold", "Semi", "Medium", "Regular")
// at a size in points, the system font of that weight when the face is missing.
QFont carattereGuscio(const QString& peso, double punti);
// The system font at a size and weight.
QFont sistemaGuscio(double punti, QFont::Weight peso = QFont::Normal);

QColor conOpacita(QColor c, double opacita);

}  // namespace velto
