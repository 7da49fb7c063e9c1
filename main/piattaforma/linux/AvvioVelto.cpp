/*
 * Turns Velto's start at login on and off through a desktop entry in the autostart folder. The
 * entry file is the only state: the queries read it again each time, registering rewrites it
 * whole, and removing deletes it.
 */
#include "piattaforma/AvvioVelto.h"

#include <system_error>

#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

constexpr std::size_t massimoByteVoce = 64 * 1024;

}  // namespace

std::filesystem::path voceAvvioVelto() { return luoghi().avvioAutomatico() / (std::string(idDesktopVelto) + ".desktop"); }

// Not the opposite of avvioVeltoSpento: with the entry missing or unreadable, both return false.
bool avvioVeltoAcceso() {
    const auto testo = leggiFileRegolare(voceAvvioVelto().string(), massimoByteVoce);
    return testo && !voceSpenta(*testo);
}

bool avvioVeltoSpento() {
    const auto testo = leggiFileRegolare(voceAvvioVelto().string(), massimoByteVoce);
    return testo && voceSpenta(*testo);
}

bool registraAvvioVelto() {
    std::error_code errore;
    std::filesystem::create_directories(voceAvvioVelto().parent_path(), errore);
    // The executable's path is quoted as the desktop entry format asks.
    const std::string eseguibile = luoghi().eseguibileInstallato().string();
    std::string citato;
    // A backslash goes before each character that is special inside double quotes: /opt/a$b is
    // written as /opt/a\$b.
    for (const char c : eseguibile) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') citato += '\\';
        citato += c;
    }
    // The icon is the launcher's, so the desktop's list of start-up apps shows Velto's mark.
    return scriviFileAtomico(voceAvvioVelto(), "[Desktop Entry]\nType=Application\nName=Velto\nExec=\"" + citato +
                                                   "\"\nIcon=" + std::string(idDesktopVelto) +
                                                   "\nX-GNOME-Autostart-enabled=true\nNoDisplay=true\n");
}

bool togliAvvioVelto() {
    std::error_code errore;
    std::filesystem::remove(voceAvvioVelto(), errore);
    // Judged by the file being gone, so removing an entry that was never there also succeeds.
    return !std::filesystem::exists(voceAvvioVelto(), errore);
}

}  // namespace velto
