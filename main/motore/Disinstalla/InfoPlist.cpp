/*
 * Opens another program's property list and narrows it by type, first to a dictionary and then to
 * a text value; every failure comes out as nullopt, so callers can't tell a missing file from a
 * wrong shape.
 */
#include "motore/Disinstalla/InfoPlist.h"

namespace velto {

std::optional<MappaImpostazioni> leggiDizionarioPlist(const std::string& file) {
    auto valore = leggiPlist(file);
    if (!valore) return std::nullopt;
    auto* dizionario = std::get_if<MappaImpostazioni>(&valore->valore);
    if (dizionario == nullptr) return std::nullopt;
    // The explicit move is needed because the pointer aims inside `valore`: returning the
    // dereferenced map alone would copy it.
    return std::move(*dizionario);
}

std::optional<std::string> testoDelPlist(const MappaImpostazioni& dizionario, const std::string& chiave) {
    const auto it = dizionario.find(chiave);
    if (it == dizionario.end()) return std::nullopt;
    if (const auto* testo = std::get_if<std::string>(&it->second.valore)) return *testo;
    return std::nullopt;
}

std::optional<std::string> idDelPacchetto(const std::string& bundle) {
    const auto info = leggiDizionarioPlist(bundle + "/Contents/Info.plist");
    return info ? testoDelPlist(*info, "CFBundleIdentifier") : std::nullopt;
}

}  // namespace velto
