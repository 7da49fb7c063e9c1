/*
 * Closes the descriptor held, if any, and leaves -1, so a second call does nothing.
 */
#include "piattaforma/Descrittore.h"

#include <unistd.h>

namespace velto {

void Descrittore::chiudi() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace velto
