/*
 * Turns the saved appearance setting into the colour scheme in use and tells listeners when it
 * changes.
 */
#include "interfaccia/App/AspettoApp.h"

#include <QGuiApplication>
#include <QPalette>

#include "piattaforma/Impostazioni.h"

namespace velto {

AspettoApp& AspettoApp::condiviso() {
    static auto* a = new AspettoApp;
    return *a;
}

void AspettoApp::applica() {
    const std::string aspetto = Impostazioni::condivise().testo("aspetto").value_or("chiaro");
    // The desktop's preference counts only under "mac"; for other settings `scuro` stays false, so
    // a desktop change emits nothing.
    const bool scuro = aspetto == "mac" && leggiDesktopScuro();
    const Schema nuovo = schemaPerAspetto(aspetto, scuro);
    if (nuovo == schema_ && scuro == desktopScuro_) return;
    schema_ = nuovo;
    desktopScuro_ = scuro;
    emit cambiato();
}

bool leggiDesktopScuro() {
    // The platform theme carries the desktop's preference into the palette.
    const QPalette p = QGuiApplication::palette();
    // Lightness runs from 0 to 255, so a window colour in the lower half reads as dark.
    return p.color(QPalette::Window).lightness() < 128;
}

}  // namespace velto
