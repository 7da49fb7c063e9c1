#pragma once
// The tail of the timed whole check: the report in the log, the wait for the
// app to settle, the quarantine trial on the findings under the folder of
// "--quarantena" (both confirmations of the report's tidy-up, the check that
// the files left, their put-back), then the windows closed, the app at rest
// twice, and the end with status 0.
#include "Prove/TempoControllaTutto.h"

namespace velto::Prove {

// Runs on after the report line and its pause; never hands control back.
void dopoIlResoconto(Contesto c);

}  // namespace velto::Prove
