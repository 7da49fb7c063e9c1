#pragma once
// The app that weighs most on the machine when memory runs short or it runs
// hot, and the alert texts that name it.
#include <optional>
#include <string>
#include <vector>

#include "motore/Monitor/Processi.h"
#include "motore/Monitor/VoceApp.h"

namespace velto {

// Of one sample's lines, the heaviest by memory or by processor share,
// leaving out Velto itself (a "/velto.app" path or the group that holds
// `proprioPid`); of equal lines the first wins. Nothing for an empty list.
std::optional<VoceApp> piuPesante(const CampioneProcessi& campione, const Processi& campionatore, bool perMemoria,
                                  int proprioPid);

// Samples every process with a fresh sampler (twice, `attesaSecondi` apart,
// when the wait is above 0) and names the heaviest. Blocks for the wait.
std::optional<VoceApp> appPesante(bool perMemoria, double attesaSecondi, int proprioPid, FontiProcessi fonti = {});

// The app's path (its identifier without one), in lower case, contains
// "claude" or ends with "/velto.app".
bool eAppClaude(const VoceApp& app);

std::string testoMemoria(const std::optional<VoceApp>& app);
std::string testoCaldo(const std::optional<VoceApp>& app);

}  // namespace velto
