#pragma once
// The polite close of another app: the window manager is asked to close each
// window of its processes, as if the person had pressed the window's close
// button. The app may ask to save, or refuse; nothing is ever killed here.
#include <vector>

namespace velto {

enum class EsitoChiusuraFinestre {
    chiesta,          // at least one window was asked to close
    nessunaFinestra,  // the list was read and none of its windows belongs to them
    illeggibile,      // no X11 display (Wayland, no display): nothing was asked
};

EsitoChiusuraFinestre chiediChiusuraFinestre(const std::vector<int>& processi);

}  // namespace velto
