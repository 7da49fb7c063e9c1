// Fuzz target for desktop entries (the applications folders, autostart
// entries, Flatpak's exports): any text gives a record or nothing, and an
// autostart entry that Velto marks hidden always reads back as switched off.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "piattaforma/AppDesktop.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/ServiziAllAvvio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string testo(reinterpret_cast<const char*>(dati), n);
    (void)velto::leggiVoceDesktop(testo, "prova", "/applicazioni/prova.desktop");
    const auto voce = velto::voceDaDesktop(testo, "/autostart/prova.desktop", velto::CerchiaAvvio::utente);
    const auto chiavi = velto::chiaviDelGruppo(testo, "Desktop Entry");
    if (const auto exec = chiavi.find("Exec"); exec != chiavi.end()) {
        (void)velto::paroleDiExec(exec->second);
        (void)velto::programmaDiExec(exec->second);
    }
    // Switching an entry off writes it back with the mark; an entry whose
    // group the reader finds must then read as deleted.
    if (voce && !chiavi.empty() &&
        velto::voceDaDesktop(velto::conNascosta(testo, true), "/autostart/prova.desktop", velto::CerchiaAvvio::utente))
        std::abort();
    return 0;
}
