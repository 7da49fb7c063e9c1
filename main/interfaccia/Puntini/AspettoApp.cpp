/*
 * Decides the colour scheme in force from a forced scheme, the stored setting and the desktop's
 * preference. applica() gathers them, keeps the outcome in one shared object and emits cambiato()
 * when it differs. Nothing is watched here: a new setting takes effect at the next applica().
 */
#include "interfaccia/Puntini/AspettoApp.h"

#include <QGuiApplication>
#include <QPalette>

#include "motore/Sistema/Comandi.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {

AspettoApp& AspettoApp::condiviso() {
    static auto* a = new AspettoApp;
    return *a;
}

std::optional<Schema>& schemaForzato() {
    static std::optional<Schema> forzato;
    return forzato;
}

void AspettoApp::applica() {
    const std::string aspetto = Impostazioni::condivise().testo("aspetto").value_or("chiaro");
    // The desktop is asked last because that runs an external command; a forced scheme or a
    // setting other than "mac" skips it and leaves the flag false.
    const bool scuro = !schemaForzato() && aspetto == "mac" && leggiDesktopScuro();
    const Schema nuovo = schemaForzato().value_or(schemaPerAspetto(aspetto, scuro));
    if (nuovo == schema_ && scuro == desktopScuro_) return;
    schema_ = nuovo;
    desktopScuro_ = scuro;
    emit cambiato();
}

std::optional<bool> schemaDaGsettings(const std::string& uscita) {
    if (uscita.find("prefer-dark") != std::string::npos) return true;
    if (uscita.find("prefer-light") != std::string::npos || uscita.find("default") != std::string::npos) return false;
    return std::nullopt;
}

bool leggiDesktopScuro() {
    // The desktop's own setting where it has one (GNOME and those that share its keys)…
    const std::string gsettings = luoghi().diSistema("/usr/bin/gsettings").string();
    const auto esito = eseguiComandoEntro(gsettings, {"get", "org.gnome.desktop.interface", "color-scheme"},
                                          std::chrono::milliseconds(1500));
    // A failed command or an unrecognised answer falls through to the palette, where a lightness
    // of 127 is dark and 128 light.
    if (esito.stato == 0)
        if (const auto scuro = schemaDaGsettings(esito.uscita)) return *scuro;
    // …else what the platform theme put into the palette.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace velto
