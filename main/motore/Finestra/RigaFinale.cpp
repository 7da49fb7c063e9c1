/*
 * Counts closing lines by exact kind, so `fatto` leaves out `inParte`; an empty list gives 0.
 */
#include "motore/Finestra/RigaFinale.h"

#include <algorithm>

namespace velto {

int contaRighe(const std::vector<RigaFinale>& righe, RigaFinale::Tipo tipo) {
    return static_cast<int>(std::count_if(righe.begin(), righe.end(), [tipo](const RigaFinale& r) { return r.tipo == tipo; }));
}

}  // namespace velto
