#pragma once
// The fields of the uninstaller's state the window watches, and the one way
// every part of that state writes a field: the write, then word to the
// owner, who passes it on to the window.
#include <functional>
#include <type_traits>
#include <utility>

namespace velto {

enum class CampoDisinstalla {
    scheda, aperto, leggendo, app, sceltaApp, cerca, trovate, togliApp, resti, tendine, passo, prova, esito,
    gestioneApp, dalCestino, pillolaInArrivo, ordine, tueAperte
};

using AvvisaCampo = std::function<void(CampoDisinstalla)>;

// Writes and tells only when the value changes, so a redraw follows a real change.
template <class T>
void impostaCampo(T& campo, std::type_identity_t<T> valore, CampoDisinstalla c, const AvvisaCampo& avvisa) {
    if (campo == valore) return;
    campo = std::move(valore);
    if (avvisa) avvisa(c);
}

// Writes and tells every time: for values whose equality says nothing about
// what the window shows (a fresh search, a fresh plan).
template <class T>
void sostituisciCampo(T& campo, std::type_identity_t<T> valore, CampoDisinstalla c, const AvvisaCampo& avvisa) {
    campo = std::move(valore);
    if (avvisa) avvisa(c);
}

}  // namespace velto
