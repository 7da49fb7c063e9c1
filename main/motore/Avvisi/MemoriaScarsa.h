#pragma once
// When the memory alert may speak: the kernel's pressure alone is not enough
// here, since reading files back into the page cache stalls tasks too while
// most memory is still free for the taking.
#include "piattaforma/MemoriaSistema.h"

namespace velto {

// The pressure level the alerts act on: the kernel's, with a critical reading
// lowered to a warning while what the kernel calls available (MemAvailable,
// the page cache counted as free) is still a good share of the memory.
int pressionePerAvvisi(const MemoriaSistema& memoria);

}  // namespace velto
