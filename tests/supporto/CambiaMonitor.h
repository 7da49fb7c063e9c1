#pragma once
// A test changes the monitor's readings through the same hand-over the
// reading cycle uses, so every observer hears of the change.
#include <functional>
#include <utility>

#include "motore/Monitor/MotoreMonitor.h"

namespace velto::prova {

inline void cambiaLetture(MotoreMonitor& m, const std::function<void(LettureMonitor&)>& cambia) {
    LettureMonitor l = m.letture();
    cambia(l);
    m.applica(std::move(l));
}

}  // namespace velto::prova
