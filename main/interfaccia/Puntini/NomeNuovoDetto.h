#pragma once
// A button renamed while it holds the keyboard («Pulisci» → «Pulendo», the
// theme's button after its press) is heard by its new name, once. Qt's
// bridge tells the accessibility bus of a rename with a reference to the
// control where AT-SPI carries the new name; a screen reader presents what
// the event carries (Orca logs "bad content sent to speak()") and says
// nothing. The kit's rename of a control that can be pressed goes on the bus
// with its name in it instead; any other word goes on as Qt sends it.
#include <QString>
#include <QVariantList>

namespace velto {

// Puts the word of a rename in place, once; the keyboard's guide calls it.
void nomeNuovoDetto();

// The arguments of AT-SPI's event for a rename: its kind, two zeroes, the new
// name itself, and the application `servizio` (its name on the bus) answers for.
QVariantList argomentiNomeNuovo(const QString& nome, const QString& servizio);

}  // namespace velto
