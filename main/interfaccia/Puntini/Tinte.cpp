/*
 * Derives the shell's colours from a scheme's palette and its fonts from a size, with no state
 * kept between calls.
 */
#include "interfaccia/Puntini/Tinte.h"

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"

namespace velto {

Tinte tintePer(Schema s) {
    const Inchiostri k = Inchiostri::per(s);
    // Tinte is filled by position, so this order must follow the order of its fields.
    return {qColore(k.fondo),   qColore(k.inchiostro), qColore(k.grigio), qColore(k.vuoto),
            qColore(k.linea),   qColore(k.segnale),    qColore(k.verde)};
}

QFont carattereGuscio(const QString& peso, double punti) { return carattere(peso, punti); }

QFont sistemaGuscio(double punti, QFont::Weight peso) {
    QFont f;
    f.setPixelSize(static_cast<int>(punti + 0.5));
    f.setWeight(peso);
    return f;
}

QColor conOpacita(QColor c, double opacita) {
    // The factor multiplies the alpha already there: 0.5 at 0.5 gives 0.25.
    c.setAlphaF(static_cast<float>(c.alphaF() * opacita));
    return c;
}

}  // namespace velto
