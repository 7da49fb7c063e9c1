#pragma once
// What outlives a rebuilt content of the main window while it stays open: the
// page last shown and whether the entrance has run. Closing the window resets
// both. Main thread only.
#include "motore/Finestra/VoceIndice.h"

namespace velto {

struct RicordiFinestra {
    VoceIndice voceRicordata = VoceIndice::generale;
    bool apparsoRicordato = false;

    static RicordiFinestra& condivisi();
    void azzera() { *this = RicordiFinestra{}; }
};

}  // namespace velto
