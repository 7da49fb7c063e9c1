#pragma once
// The kit's font for a weight word ("Bold", "Semi", "Medium") and a size in
// points: the app's own Jost faces from 22 points up, the system font at a
// slightly smaller size below, and the system font too when a Jost face is
// not installed.
#include <QFont>
#include <QString>

namespace velto {

QFont carattere(const QString& peso, double punti);
// The system font at a size in points and a weight.
QFont carattereDiSistema(double punti, QFont::Weight peso = QFont::Normal);

// The family the kit's own faces register under.
inline constexpr const char* famigliaPropria = "Jost";

}  // namespace velto
