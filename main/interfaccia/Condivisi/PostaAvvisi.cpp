/*
 * Builds the one shared set of alert calls on first use.
 */
#include "interfaccia/Condivisi/PostaAvvisi.h"

namespace velto {

PostaAvvisi& PostaAvvisi::condivisa() {
    static PostaAvvisi p;
    return p;
}

}  // namespace velto
