#pragma once
// Opens the page of a section of the general check from its start.
#include "motore/Finestra/Sezione.h"

namespace velto {

class Controlli;
class PaginaRichiesta;

// True when that page was already the one asked for (then nobody is told).
bool apriPaginaSezione(Sezione sezione, Controlli& controlli);
bool apriPaginaSezione(Sezione sezione, Controlli& controlli, PaginaRichiesta& pagina);

}  // namespace velto
