#pragma once
// The one way every part of the uninstaller's state writes a field: the
// write, the version of the part that holds the field moved on, then word to
// the owner, who tells the window.
#include <functional>
#include <type_traits>
#include <utility>

#include "motore/Sistema/VersioneModello.h"

namespace velto {

using AvvisaCampo = std::function<void()>;

// Writes and tells only when the value changes, so a redraw follows a real change.
template <class T>
void impostaCampo(T& campo, std::type_identity_t<T> valore, VersioneModello& versione, const AvvisaCampo& avvisa) {
    if (campo == valore) return;
    campo = std::move(valore);
    versione.avanza();
    if (avvisa) avvisa();
}

// Writes and tells every time: for values whose equality says nothing about
// what the window shows (a fresh search, a fresh plan).
template <class T>
void sostituisciCampo(T& campo, std::type_identity_t<T> valore, VersioneModello& versione, const AvvisaCampo& avvisa) {
    campo = std::move(valore);
    versione.avanza();
    if (avvisa) avvisa();
}

}  // namespace velto
