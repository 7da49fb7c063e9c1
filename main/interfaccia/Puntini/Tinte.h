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

// The kit's face for a weight ("Bold", "Semi", "Medium", "Regular") at a size
// in points (Jost from 22 points up, the system font below or when missing).
QFont carattereGuscio(const QString& peso, double punti);
// The system font at a size and weight.
QFont sistemaGuscio(double punti, QFont::Weight peso = QFont::Normal);

QColor conOpacita(QColor c, double opacita);

}  // namespace velto
