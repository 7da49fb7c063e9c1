#pragma once
// The cross-fade that covers a change of light or dark appearance: every
// visible window shows a picture of itself that fades out over 0.6 seconds
// while its contents redraw in the new colours underneath.
#include <utility>

class QWidget;

namespace velto {

inline constexpr int durataDissolvenzaMs = 600;

// Lays the fading pictures over the visible windows; returns how many.
int avviaDissolvenza();
// Whether a fading picture still lies over the window.
bool dissolvenzaSu(const QWidget* finestra);


template <class Cambia>
decltype(auto) cambiaAspettoConDissolvenza(Cambia&& cambia) {
    avviaDissolvenza();
    return std::forward<Cambia>(cambia)();
}

}  // namespace velto
