#pragma once
// How a view learns its colour scheme and turns the kit's plain colours into
// Qt ones. A window's root carries its scheme; a view asks its ancestors each
// time it draws, so a change of scheme recolours every view at the next paint.
#include <QColor>

#include "motore/Puntini/Colore.h"

class QWidget;

namespace velto {

QColor qColore(const Colore& c);

// The scheme of the nearest ancestor that has one; else dark when the
// application's window colour is dark, light otherwise.
Schema schemaDi(const QWidget* vista);
// Sets the scheme of a root and repaints everything below it; every view
// below also receives an event of `tipoEventoSchema`, for the views that
// keep colours of their own.
void impostaSchema(QWidget* radice, Schema schema);
int tipoEventoSchema();
// Tells a view built away from its window, and everything below it, that it
// now sits under its window's scheme: the colours it chose while it had no
// such ancestor (the application's palette's) are chosen again.
void seguiSchemaDellaFinestra(QWidget* vista);

Inchiostri inchiostriDi(const QWidget* vista);

}  // namespace velto
