#pragma once
// The entry every process of Velto goes through, the product's and the test
// executable's alike.
#include "app/OpzioniRiavvio.h"

namespace velto {

// `opzioniRiavvio` paces the quiet relaunch; the product gives none.
int principale(int argc, char** argv, OpzioniRiavvio opzioniRiavvio = {});

}  // namespace velto
