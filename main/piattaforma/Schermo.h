#pragma once
// Whether the desktop's display can be reached before any window is made.

namespace velto {

// True when a graphical display answers: the Wayland compositor's socket or a
// local X server's (a remote X display is trusted), or when Qt was told which
// platform to use.
bool schermoDisponibile();

}  // namespace velto
