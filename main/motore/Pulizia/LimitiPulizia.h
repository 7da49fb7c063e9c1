#pragma once
// The numbers of the cleaning, in one place.
#include <cstddef>

namespace velto {

struct LimitiPulizia {
    // Folder levels a tree removal goes down; deeper parts are left and the removal fails.
    static constexpr std::size_t profonditaMassimaAlbero = 256;
    // Names tried in the Trash before giving up ("foto.jpg", "foto.2.jpg", …).
    static constexpr int tentativiNomeNelCestino = 1000;
    // Characters of a failed command's output kept in its line.
    static constexpr std::size_t caratteriUscitaComando = 120;
    // Time-outs of the helper calls of a cleaning run.
    static constexpr double attesaCacheSecondi = 120;
    static constexpr double attesaResiduiSecondi = 300;
    static constexpr double attesaRapportiSecondi = 300;
};

}  // namespace velto
