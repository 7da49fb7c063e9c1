/*
 * Supplies a scheme's palette and the interface's fonts, built from the arguments with no state
 * kept between calls.
 */
#include "interfaccia/App/Tinte.h"

#include <QFontDatabase>

namespace velto {

Tinte tintePer(Schema s) {
    if (s == Schema::scuro)
        return {QColor(14, 14, 14),    QColor(243, 241, 236), QColor(142, 139, 133), QColor(42, 41, 40),
                QColor(38, 37, 36),    QColor(255, 106, 61),  QColor(59, 216, 143)};
    return {QColor(255, 255, 255), QColor(20, 20, 20),   QColor(126, 123, 118), QColor(232, 230, 226),
            QColor(235, 233, 229), QColor(242, 86, 42),  QColor(20, 168, 102)};
}

namespace {

// A name not listed here, "Regular" included, falls through to Normal.
QFont::Weight pesoDa(const QString& peso) {
    if (peso == "Bold") return QFont::Bold;
    if (peso == "Semi") return QFont::DemiBold;
    if (peso == "Medium") return QFont::Medium;
    return QFont::Normal;
}

}  // namespace

QFont carattereGuscio(const QString& peso, double punti) {
    QFont f;
    // Without Jost the family stays unset, and the application's default font takes the size and
    // weight below.
    if (QFontDatabase::families().contains(QStringLiteral("Jost"))) f.setFamily(QStringLiteral("Jost"));
    // Points of the layout are device-independent pixels here.
    f.setPixelSize(static_cast<int>(punti + 0.5));
    f.setWeight(pesoDa(peso));
    return f;
}

QFont sistemaGuscio(double punti, QFont::Weight peso) {
    QFont f;
    // Adding 0.5 before the cut rounds to the nearest pixel: 12.5 gives 13.
    f.setPixelSize(static_cast<int>(punti + 0.5));
    f.setWeight(peso);
    return f;
}

QColor conOpacita(QColor c, double opacita) {
    // Scales the alpha the colour already has: 0.5 with an opacity of 0.5 gives 0.25.
    c.setAlphaF(static_cast<float>(c.alphaF() * opacita));
    return c;
}

}  // namespace velto
