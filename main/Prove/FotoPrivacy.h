#pragma once
// "--foto-privacy <cartella> <casa>": at start-up, before the application
// starts, the privacy sheet drawn off screen at each of its steps in light and
// dark, listing the browser traces found under the given home, as
// "privacy-<step>-<chiaro|scuro>.png" in the folder. Nothing is removed; the
// process then ends.
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The start-up check: runs and ends the process when two arguments follow the
// first "--foto-privacy"; otherwise it returns.
void modoFotoPrivacy(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
