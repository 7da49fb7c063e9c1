#pragma once
// A plain titled window that shows the big window's sidebar and pages directly
// (without the shaped glass window and the welcome), for the tours that need a
// window of their own of a given size.
#include <QSize>
#include <Qt>

#include "motore/Puntini/Colore.h"

class QColor;
class QWidget;

namespace velto::Prove {

// A root view in the scheme, filled with `fondo` behind its children.
void radiceNelloSchema(QWidget* radice, Schema schema, const QColor& fondo);

// Not shown yet; its background takes the scheme's colour, as the system
// draws a window's background in the dark or light appearance.
QWidget* finestraSemplice(QSize misura, Schema schema, Qt::WindowFlags altre = {});

}  // namespace velto::Prove
