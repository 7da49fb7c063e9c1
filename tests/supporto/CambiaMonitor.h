#pragma once
// A test changes the monitor's records through the same hand-over the reading
// cycle and the panel use, so every observer hears of the change.
#include <functional>
#include <utility>

#include "motore/Monitor/MotoreMonitor.h"

namespace velto::prova {

inline void cambiaLetture(MotoreMonitor& m, const std::function<void(LettureMonitor&)>& cambia) {
    LettureMonitor l = m.letture();
    cambia(l);
    m.applica(std::move(l));
}

inline void cambiaPannello(MotoreMonitor& m, const std::function<void(StatoPannello&)>& cambia) {
    StatoPannello p = m.pannello();
    cambia(p);
    m.cambiaPannello(std::move(p));
}

}  // namespace velto::prova
