#include "motore/Analisi/SorgentiAnalisi.h"

namespace velto {

// Each source joins the analysis here, by filling its entry; the driver needs
// no other change.
const SorgentiAnalisi& sorgentiAnalisi() {
    static const SorgentiAnalisi tabella = [] {
        SorgentiAnalisi s;
        return s;
    }();
    return tabella;
}

}  // namespace velto
