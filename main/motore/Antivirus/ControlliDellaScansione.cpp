#include "motore/Antivirus/ControlliDellaScansione.h"

namespace velto {

// The checks that need no root (app signatures, start-up services, hiding
// places, fingerprints, recent installs, extensions, configuration,
// downloads, running programs) are built apart; each one that this build
// carries is set here.
const ControlliDellaScansione& controlliDellaScansione() {
    static const ControlliDellaScansione controlli{};
    return controlli;
}

}  // namespace velto
