#include "interfaccia/Controlli/Controlli.h"

namespace velto {

Controlli& Controlli::condiviso() {
    static Controlli* c = new Controlli;  // lives for the whole process
    return *c;
}

void Controlli::tornaAllInizio(Sezione sezione) { emit sezioneAllInizio(sezione); }

}  // namespace velto
