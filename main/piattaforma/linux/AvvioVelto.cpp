#include "piattaforma/AvvioVelto.h"

#include <system_error>

#include "piattaforma/AppDesktop.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

constexpr std::size_t massimoByteVoce = 64 * 1024;

}  // namespace

std::filesystem::path voceAvvioVelto() { return luoghi().avvioAutomatico() / "com.zelk.velto.desktop"; }

bool avvioVeltoAcceso() {
    const auto testo = leggiFileRegolare(voceAvvioVelto().string(), massimoByteVoce);
    return testo && conNascosta(*testo, false) == *testo;
}

bool avvioVeltoSpento() {
    const auto testo = leggiFileRegolare(voceAvvioVelto().string(), massimoByteVoce);
    if (!testo) return false;
    const auto chiavi = chiaviDelGruppo(*testo, "Desktop Entry");
    const auto nascosta = chiavi.find("Hidden");
    return nascosta != chiavi.end() && nascosta->second == "true";
}

bool registraAvvioVelto() {
    std::error_code errore;
    std::filesystem::create_directories(voceAvvioVelto().parent_path(), errore);
    // The executable's path is quoted as the desktop entry format asks.
    const std::string eseguibile = luoghi().eseguibileInstallato().string();
    std::string citato;
    for (const char c : eseguibile) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') citato += '\\';
        citato += c;
    }
    return scriviFileAtomico(voceAvvioVelto(), "[Desktop Entry]\nType=Application\nName=Velto\nExec=\"" + citato +
                                                   "\"\nX-GNOME-Autostart-enabled=true\nNoDisplay=true\n");
}

bool togliAvvioVelto() {
    std::error_code errore;
    std::filesystem::remove(voceAvvioVelto(), errore);
    return !std::filesystem::exists(voceAvvioVelto(), errore);
}

}  // namespace velto
