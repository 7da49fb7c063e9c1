/*
 * Defines the process-wide stop flag, which starts out not requested.
 */
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {
std::atomic<bool> fermataRichiesta{false};
}  // namespace velto
