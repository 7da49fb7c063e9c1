/*
 * Looks each process up again in the kernel's table; a matching number with another start time
 * counts as ended.
 */
#include "motore/Monitor/ProcessiFiniti.h"

#include <algorithm>

namespace velto {

bool ancoraVivo(const std::vector<ProcessoAvviato>& processi, const TabellaProcessi& tabella) {
    return std::any_of(processi.begin(), processi.end(), [&](const ProcessoAvviato& p) {
        const auto s = tabella.stato(p.first);
        return s && !s->zombie() && s->avvio == p.second;
    });
}

}  // namespace velto
